/*
 * Checks how the service addresses reach the page: as escaped meta tags in the entry page, and as
 * sources in the content policy's connect-src. In test builds both pageServices and
 * contentSecurityPolicy follow the environment, so the variables are set before either is called
 * and put back afterwards.
 */
#include "shell/service_addresses.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "shell/asset_catalog.h"

namespace mathloom {
namespace {

TEST(PageServicesTest, AddressesLandInTheEntryPageAsAttributes) {
  const PageServices services{.authUrl = "https://auth.example",
                              .authKey = R"(k"><script>)",
                              .apiBaseUrl = "https://api.example",
                              .websiteUrl = "https://site.example"};
  const std::string page = withPageServices("<head></head>", services);
  EXPECT_NE(page.find(R"(<meta name="mathloom-auth-url" content="https://auth.example">)"), std::string::npos) << page;
  EXPECT_NE(page.find(R"(<meta name="mathloom-auth-key" content="k&quot;&gt;&lt;script&gt;">)"), std::string::npos);
  EXPECT_NE(page.find(R"(<meta name="mathloom-api-url" content="https://api.example">)"), std::string::npos);
  EXPECT_NE(page.find(R"(<meta name="mathloom-website-url" content="https://site.example">)"), std::string::npos);
  // The head passed in has no script element, so one found here could only come from authKey
  // breaking out of its content attribute.
  EXPECT_EQ(page.find("<script>"), std::string::npos);
}

// Test builds point the page at local doubles, and the content policy lets
// it connect there; release builds ignore the environment.
TEST(PageServicesTest, OnlyTestBuildsTakeAddressesFromTheEnvironment) {
  ::setenv("MATHLOOM_AUTH_URL", "http://127.0.0.1:4555", 1);
  ::setenv("MATHLOOM_API_BASE", "http://127.0.0.1:4556", 1);
  const std::string policy = contentSecurityPolicy();
  const auto start = policy.find("connect-src");
  // Only the connect-src part is searched, so an address listed under another directive would not
  // satisfy the checks.
  const std::string connections = policy.substr(start, policy.find(';', start) - start);
#if MATHLOOM_SERVICES_FROM_ENV
  EXPECT_EQ(pageServices().authUrl, "http://127.0.0.1:4555");
  EXPECT_NE(connections.find("http://127.0.0.1:4555"), std::string::npos) << connections;
  EXPECT_NE(connections.find("http://127.0.0.1:4556"), std::string::npos) << connections;
#else
  EXPECT_EQ(pageServices().authUrl, "https://auth.mathloom.example");
  EXPECT_EQ(connections.find("127.0.0.1"), std::string::npos);
#endif
  ::unsetenv("MATHLOOM_AUTH_URL");
  // The tests' own environment sets MATHLOOM_API_BASE: put it back.
  ::setenv("MATHLOOM_API_BASE", "http://127.0.0.1:9", 1);
  // Holds in both kinds of build, and shows that a test build does not keep the address it read
  // earlier.
  EXPECT_EQ(pageServices().authUrl, "https://auth.mathloom.example");
}

}  // namespace
}  // namespace mathloom
