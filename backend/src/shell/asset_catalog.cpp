/*
 * Answers three questions about an app address: whether it is on the app's own origin, which
 * embedded file its path names, and which headers go with the bytes. No state is kept here.
 * isAppOrigin compares against the same string appStartUri begins with, so the window's first
 * address passes the check. originOf cuts the configured service addresses down to what the
 * content policy can list.
 */
#include "shell/asset_catalog.h"

#include <array>
#include <utility>

#include "build_config.h"
#include "shell/geogebra_script.h"
#include "shell/service_addresses.h"

namespace mathloom {

namespace {

std::string appOrigin() { return std::string(kAppScheme) + "://" + std::string(kAppHost); }

}  // namespace

// Text without "://" comes back whole. The search for the path starts after the scheme's two
// slashes; when there is no path it yields npos, and substr then keeps the full address.
std::string originOf(std::string_view address) {
  const auto schemeEnd = address.find("://");
  if (schemeEnd == std::string_view::npos) return std::string(address);
  const auto pathStart = address.find('/', schemeEnd + 3);
  return std::string(address.substr(0, pathStart));
}

std::string appStartUri() { return appOrigin() + "/index.html#/"; }

bool isOnOrigin(std::string_view uri, std::string_view origin) {
  // Every string starts with an empty one, so without the first test "/x" would count as being on
  // an empty origin.
  if (origin.empty() || !uri.starts_with(origin)) return false;
  // "mathloom-app://app.evil/" or "mathloom-app://app:1/" are other origins.
  return uri.size() == origin.size() || uri[origin.size()] == '/' || uri[origin.size()] == '?' ||
         uri[origin.size()] == '#';
}

bool isAppOrigin(std::string_view uri) { return isOnOrigin(uri, appOrigin()); }

std::optional<EmbeddedAsset> findAsset(std::span<const EmbeddedAsset> assets, std::string_view uriPath) {
  // The query goes first, so that "/?v=1" shrinks to "/", then to nothing, and still gets the
  // entry page.
  if (const auto cut = uriPath.find_first_of("?#"); cut != std::string_view::npos) uriPath = uriPath.substr(0, cut);
  while (uriPath.starts_with('/')) uriPath.remove_prefix(1);
  if (uriPath.empty()) uriPath = "index.html";
  // Only exact names of embedded files are served; nothing is resolved
  // against a folder, so "..", "%2e" and the like simply match nothing.
  for (const auto& asset : assets) {
    if (asset.path == uriPath) return asset;
  }
  return std::nullopt;
}

std::string_view mimeTypeFor(std::string_view path) {
  // Keep the size equal to the number of rows: a spare row would hold an empty extension, which
  // every path ends with. Row order is free, since the dot is compared too and "a.mjs" does not
  // end in ".js". Case counts: "A.PNG" is unknown.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 16> kTypes{{
      {".html", "text/html"},
      {".js", "text/javascript"},
      {".mjs", "text/javascript"},
      {".css", "text/css"},
      {".json", "application/json"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".gif", "image/gif"},
      {".webp", "image/webp"},
      {".ico", "image/x-icon"},
      {".woff2", "font/woff2"},
      {".woff", "font/woff"},
      {".ttf", "font/ttf"},
      {".otf", "font/otf"},
  }};
  for (const auto& [extension, type] : kTypes) {
    if (path.ends_with(extension)) return type;
  }
  return "application/octet-stream";
}

std::string contentSecurityPolicy() {
  using namespace build_config;
  const std::string self = "'self'";
  // The applet's own origins, and the origin its deployment script comes from.
  const std::string geogebra = std::string(kGeoGebraOrigins) + " " + originOf(geogebraScriptUrl());
  const PageServices addresses = pageServices();
  const std::string services = originOf(addresses.apiBaseUrl) + " " + originOf(addresses.authUrl) + " " +
                               originOf(addresses.websiteUrl);
  // Each directive after the first brings its own "; ". Fetch directives left out fall back to
  // default-src, but base-uri has no such fallback and must be named.
  return "default-src " + self +
         "; script-src " + self + " " + geogebra +
         "; style-src " + self + " 'unsafe-inline' " + geogebra +
         "; img-src " + self + " data: blob: https: http:" +
         "; font-src " + self + " data: " + geogebra +
         // The GeoGebra applet fetches its materials and code from its host.
         "; connect-src " + self + " " + services + " " + geogebra +
         "; frame-src " + self + " blob:" +
         "; worker-src " + self + " blob:" +
         "; object-src 'none'; base-uri " + self;
}

}  // namespace mathloom
