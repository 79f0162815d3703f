/*
 * Checks the address the page passes against three schemes, then either records it in place of a
 * launch or hands it to the shell context.
 */
#include "shell/browser_open.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "kernel/result.h"
#include "kernel/services.h"
#include "shell/test_hooks.h"

namespace mathloom {

bool isBrowserAddress(std::string_view url) {
  std::string lower(url.substr(0, 8));
  std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const auto starts = [&](std::string_view prefix) { return lower.starts_with(prefix) && url.size() > prefix.size(); };
  return starts("http://") || starts("https://") || starts("mailto:");
}

nlohmann::json openInBrowser(const Services& services, const nlohmann::json& args) {
  // A missing or non-string first argument ends as the address error below, not as an exception.
  const std::string url = !args.empty() && args[0].is_string() ? args[0].get<std::string>() : "";
  if (!isBrowserAddress(url)) return errorResult("BrowserOpenURL: only http, https and mailto addresses open");
  if (recordOpenedUrl(url)) return okResult();  // test builds: noted, not launched
  ShellContext* context = services.shell.get();
  if (!context) return errorResult("context is nil");
  if (auto opened = context->openUrl(url); !opened) return errorResult(opened.error());
  return okResult();
}

}  // namespace mathloom
