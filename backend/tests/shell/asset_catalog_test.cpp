// What the app scheme serves: exact embedded names, media types, the origin
// and the content policy.
#include "shell/asset_catalog.h"

#include <gtest/gtest.h>

#include <array>

namespace mathloom {
namespace {

using namespace std::string_view_literals;

// The lookup gets its table as an argument, so the test works on these three entries and does not
// depend on the built page.
constexpr std::array<EmbeddedAsset, 3> kAssets{{
    {"index.html"sv, "<html><head></head></html>"sv},
    {"assets/index-1.js"sv, "js"sv},
    {"assets/KaTeX_Main.woff2"sv, "font"sv},
}};

// Leading slashes, a query and a fragment are removed, and an empty rest means index.html. What
// remains must equal a name in the table, letter case included. Dots and percent escapes are not
// resolved, so "/assets/../index.html" finds nothing even though index.html exists.
TEST(AssetCatalogTest, ServesOnlyExactEmbeddedNames) {
  const struct {
    std::string_view path;
    std::optional<std::string_view> served;
  } cases[] = {
      {"/", "index.html"},
      {"", "index.html"},
      {"/index.html", "index.html"},
      {"/assets/index-1.js?v=2", "assets/index-1.js"},
      {"/assets/index-1.js#x", "assets/index-1.js"},
      {"//assets/KaTeX_Main.woff2", "assets/KaTeX_Main.woff2"},
      {"/assets/../index.html", std::nullopt},
      {"/assets/%2e%2e/index.html", std::nullopt},
      {"/ASSETS/index-1.js", std::nullopt},
      {"/assets/", std::nullopt},
      {"/etc/passwd", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto asset = findAsset(kAssets, c.path);
    // Stops the test when one side has a value and the other has none, since both are dereferenced
    // below.
    ASSERT_EQ(asset.has_value(), c.served.has_value()) << c.path;
    if (asset) {
      EXPECT_EQ(asset->path, *c.served) << c.path;
    }
  }
}

// The type follows the extension after a dot: "assets/js" has none and gets the same general type
// as the unknown ".bin".
TEST(AssetCatalogTest, MediaTypesByExtension) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"index.html", "text/html"},        {"assets/a.js", "text/javascript"}, {"assets/a.css", "text/css"},
      {"assets/f.woff2", "font/woff2"},   {"assets/f.woff", "font/woff"},     {"assets/f.ttf", "font/ttf"},
      {"assets/i.svg", "image/svg+xml"},  {"assets/i.png", "image/png"},      {"assets/x.bin", "application/octet-stream"},
      {"assets/js", "application/octet-stream"},
  };
  for (const auto& [path, type] : cases) EXPECT_EQ(mimeTypeFor(path), type) << path;
}

TEST(AssetCatalogTest, AppOriginIsExact) {
  EXPECT_TRUE(isAppOrigin("mathloom-app://app/index.html"));
  EXPECT_TRUE(isAppOrigin("mathloom-app://app"));
  EXPECT_TRUE(isAppOrigin(appStartUri()));
  // A comparison by prefix would accept this host, as it starts with the right origin. A port
  // makes a different origin too.
  EXPECT_FALSE(isAppOrigin("mathloom-app://app.evil/index.html"));
  EXPECT_FALSE(isAppOrigin("mathloom-app://app:8080/"));
  EXPECT_FALSE(isAppOrigin("mathloom://app/"));
  EXPECT_FALSE(isAppOrigin("https://app/"));
  EXPECT_EQ(originOf("https://a.example:8443/path/x"), "https://a.example:8443");
  EXPECT_EQ(originOf("http://localhost:5173"), "http://localhost:5173");
}

TEST(AssetCatalogTest, PolicyAllowsNoInlineScriptOrEval) {
  const std::string policy = contentSecurityPolicy();
  // Returns the text from the directive's name up to the next semicolon. For the last directive
  // find gives npos, and substr then runs to the end of the policy.
  const auto directive = [&](std::string_view name) {
    const auto start = policy.find(std::string(name) + " ");
    EXPECT_NE(start, std::string::npos) << name;
    return policy.substr(start, policy.find(';', start) - start);
  };
  const std::string scripts = directive("script-src");
  EXPECT_EQ(scripts.find("unsafe-inline"), std::string::npos);
  EXPECT_EQ(scripts.find("unsafe-eval"), std::string::npos);
  EXPECT_NE(scripts.find("https://www.geogebra.org"), std::string::npos);
  EXPECT_NE(directive("style-src").find("'unsafe-inline'"), std::string::npos);
  const std::string images = directive("img-src");
  for (const auto* source : {"data:", "blob:", "https:"}) EXPECT_NE(images.find(source), std::string::npos) << source;
  const std::string connections = directive("connect-src");
  EXPECT_EQ(connections.find("https:"), connections.find("https://"));  // no blanket https:
  EXPECT_EQ(directive("object-src"), "object-src 'none'");
}

}  // namespace
}  // namespace mathloom
