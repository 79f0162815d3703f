#pragma once
// What the app's own URI scheme serves: the embedded interface files, their
// media types and the page's content policy. No GTK here, so tests use it.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "shell/embedded_assets.h"

namespace mathloom {

// The scheme of the app's own origin. Not "mathloom", which is the sign-in
// callback scheme handed to the browser.
inline constexpr std::string_view kAppScheme = "mathloom-app";
inline constexpr std::string_view kAppHost = "app";
// The address the window opens: the entry page on the dashboard route.
std::string appStartUri();
// Scheme, host and port of an address: "https://a.b:8/x" -> "https://a.b:8".
std::string originOf(std::string_view address);
// True for addresses on `origin` (itself as from originOf); false for an empty origin.
bool isOnOrigin(std::string_view uri, std::string_view origin);
// True for addresses on the app's own origin.
bool isAppOrigin(std::string_view uri);

// The asset for the path part of an app address ("/", "/index.html",
// "/assets/x.js?v=1"); std::nullopt for anything not embedded, including
// paths that try to climb out with "..".
std::optional<EmbeddedAsset> findAsset(std::span<const EmbeddedAsset> assets, std::string_view uriPath);

// The media type by file extension; "application/octet-stream" when unknown.
std::string_view mimeTypeFor(std::string_view path);

// The Content-Security-Policy header value of every app response.
std::string contentSecurityPolicy();

}  // namespace mathloom
