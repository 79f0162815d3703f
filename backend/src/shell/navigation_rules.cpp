/*
 * Sorts an address into allow, open outside or refuse, testing the app's own origins first and
 * refusing what no rule matches.
 */
#include "shell/navigation_rules.h"

#include "shell/asset_catalog.h"

namespace mathloom {

namespace {

bool isOwn(std::string_view uri, std::string_view devOrigin) {
  return isAppOrigin(uri) || isOnOrigin(uri, devOrigin);
}

}  // namespace

NavigationVerdict classifyNavigation(std::string_view uri, bool userGesture, std::string_view devOrigin) {
  if (isOwn(uri, devOrigin)) return NavigationVerdict::Allow;
  // Frames and in-memory pages the app makes itself.
  if (uri == "about:blank" || uri == "about:srcdoc") return NavigationVerdict::Allow;
  // The creating origin follows the five characters of "blob:", so a blob made by another site
  // falls through to Refuse.
  if (uri.starts_with("blob:") && isOwn(uri.substr(5), devOrigin)) return NavigationVerdict::Allow;
  const bool web = uri.starts_with("https://") || uri.starts_with("http://") || uri.starts_with("mailto:");
  if (web && userGesture) return NavigationVerdict::OpenExternally;
  return NavigationVerdict::Refuse;
}

}  // namespace mathloom
