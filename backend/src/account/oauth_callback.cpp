#include "account/oauth_callback.h"

#include <chrono>

#include "kernel/folders.h"
#include "platform/files.h"

namespace mathloom {
namespace {

bool isSchemeAddress(const std::string& s) { return s.size() > 10 && s.starts_with("mathloom://"); }

std::string trimmed(const std::string& s) {
  constexpr const char* ws = " \t\r\n\v\f";
  const auto first = s.find_first_not_of(ws);
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(ws) - first + 1);
}

}  // namespace

std::filesystem::path oauthCallbackPath() { return appDataDir() / "oauth-callback.txt"; }

void writeOAuthFile(const std::string& address) {
  const auto path = oauthCallbackPath();
  if (!platform::makeDirs(path.parent_path())) return;
  (void)platform::writeFilePlain(path, address, 0644);
}

std::string takePendingOAuthURL(SystemTime now) {
  const auto path = oauthCallbackPath();
  const auto modified = platform::lastModified(path);
  if (!modified) return {};
  if (now - *modified > std::chrono::minutes(5)) {
    (void)platform::removeFile(path);
    return {};
  }
  auto text = platform::readFile(path);
  if (!text) return {};
  (void)platform::removeFile(path);
  const std::string address = trimmed(*text);
  return isSchemeAddress(address) ? address : std::string();
}

}  // namespace mathloom
