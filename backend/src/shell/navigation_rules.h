#pragma once
// Where a web view may go. The window only ever shows the app's own origin;
// the web opens in the system browser, and only on a user's click.

#include <string_view>

namespace mathloom {

enum class NavigationVerdict { Allow, OpenExternally, Refuse };

// `devOrigin` is the dev server's origin in development builds, else empty.
NavigationVerdict classifyNavigation(std::string_view uri, bool userGesture, std::string_view devOrigin);

}  // namespace mathloom
