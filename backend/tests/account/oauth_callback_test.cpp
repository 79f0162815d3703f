#include "account/oauth_callback.h"

#include <gtest/gtest.h>

#include "app/app.h"
#include "test_support.h"

namespace mathloom {
namespace {

using testing::writeText;

class OAuthCallbackTest : public testing::TempHomeTest {
 protected:
  static SystemTime now() { return std::chrono::system_clock::now(); }
  App app;
};

TEST_F(OAuthCallbackTest, HandsOutEachAddressOnce) {
  writeOAuthFile("mathloom://first");
  writeOAuthFile("mathloom://auth?code=2");
  EXPECT_EQ(app.call("GetPendingOAuthURL", nlohmann::json::array()), "mathloom://auth?code=2");
  EXPECT_EQ(app.call("GetPendingOAuthURL", nlohmann::json::array()), "");
  EXPECT_FALSE(fs::exists(oauthCallbackPath()));
}

TEST_F(OAuthCallbackTest, IgnoresStaleAndForeignContent) {
  writeText(oauthCallbackPath(), "  mathloom://padded \n");
  EXPECT_EQ(takePendingOAuthURL(now()), "mathloom://padded");
  writeText(oauthCallbackPath(), "https://elsewhere.example");
  EXPECT_EQ(takePendingOAuthURL(now()), "");
  writeText(oauthCallbackPath(), "mathloom://old");
  fs::last_write_time(oauthCallbackPath(), fs::file_time_type::clock::now() - std::chrono::minutes(6));
  EXPECT_EQ(takePendingOAuthURL(now()), "");
  EXPECT_FALSE(fs::exists(oauthCallbackPath()));
}

}  // namespace
}  // namespace mathloom
