#include "account/oauth_callback.h"

#include <chrono>

#include "platform/files.h"
#include "platform/folders.h"
#include "platform/private_files.h"

namespace mathloom {
namespace {

// A callback address is short; anything larger is not one.
constexpr std::uint64_t kMaxCallbackBytes = 64 * 1024;

bool isSchemeAddress(const std::string& s) { return s.size() > 10 && s.starts_with("mathloom://"); }

std::string trimmed(const std::string& s) {
  constexpr const char* ws = " \t\r\n\v\f";
  const auto first = s.find_first_not_of(ws);
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(ws) - first + 1);
}

}  // namespace

std::optional<std::filesystem::path> oauthCallbackPath() {
  // The address carries a one-time code: it never goes to the shared
  // temporary folder that the data folder otherwise falls back to.
  const auto config = platform::userConfigDir();
  if (!config) return std::nullopt;
  return *config / "Mathloom" / "oauth-callback.txt";
}

void writeOAuthFile(const std::string& address) {
  const auto path = oauthCallbackPath();
  if (!path || !platform::makePrivateDir(path->parent_path())) return;
  (void)platform::writePrivateFile(*path, address);
}

std::string takePendingOAuthURL(SystemTime now) {
  const auto path = oauthCallbackPath();
  if (!path) return {};
  const auto modified = platform::lastModified(*path);
  if (!modified) return {};
  if (now - *modified > std::chrono::minutes(5)) {
    (void)platform::removeFile(*path);
    return {};
  }
  // A file someone else could have written or read is not trusted; it is
  // removed all the same so that it cannot be handed out later.
  auto text = platform::readPrivateFile(*path, kMaxCallbackBytes);
  (void)platform::removeFile(*path);
  if (!text) return {};
  const std::string address = trimmed(*text);
  return isSchemeAddress(address) ? address : std::string();
}

}  // namespace mathloom
