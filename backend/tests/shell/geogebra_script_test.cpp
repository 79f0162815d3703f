#include <gtest/gtest.h>

#include <cstdlib>

#include "shell/asset_catalog.h"
#include "shell/geogebra_script.h"

namespace mathloom {
namespace {

TEST(GeoGebraScriptTest, AddressLandsInTheEntryPageHeadAsOneAttribute) {
  EXPECT_EQ(withGeoGebraScript("<html><head><title>M</title></head></html>", "https://g.example/deploy.js"),
            R"(<html><head><meta name="mathloom-geogebra-script" content="https://g.example/deploy.js"><title>M</title></head></html>)");
  // Nothing in the address can close the attribute or open an element.
  EXPECT_EQ(withGeoGebraScript("<head>", R"(x"><script>a&b</script>)"),
            R"(<head><meta name="mathloom-geogebra-script" content="x&quot;&gt;&lt;script&gt;a&amp;b&lt;/script&gt;">)");
}

// Test builds take the address from the environment, and the page may then
// load scripts from there; release builds ignore the environment.
TEST(GeoGebraScriptTest, OnlyTestBuildsTakeTheAddressFromTheEnvironment) {
  ::setenv("MATHLOOM_GEOGEBRA_SCRIPT_URL", "http://127.0.0.1:4321/deployggb.js", 1);
  const std::string policy = contentSecurityPolicy();
  const auto start = policy.find("script-src");
  const std::string scripts = policy.substr(start, policy.find(';', start) - start);
#if MATHLOOM_SERVICES_FROM_ENV
  EXPECT_EQ(geogebraScriptUrl(), "http://127.0.0.1:4321/deployggb.js");
  EXPECT_NE(scripts.find("http://127.0.0.1:4321"), std::string::npos);
#else
  EXPECT_EQ(geogebraScriptUrl(), "https://www.geogebra.org/apps/deployggb.js");
  EXPECT_EQ(scripts.find("127.0.0.1"), std::string::npos);
#endif
  ::unsetenv("MATHLOOM_GEOGEBRA_SCRIPT_URL");
  EXPECT_EQ(geogebraScriptUrl(), "https://www.geogebra.org/apps/deployggb.js");
}

}  // namespace
}  // namespace mathloom
