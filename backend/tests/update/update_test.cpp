/*
 * Calls GetAppVersion through the application's call interface, inside a temporary home, and
 * checks the fields of the JSON answer.
 */
#include "update/update.h"

#include <gtest/gtest.h>

#include "app/app.h"
#include "kernel/version.h"
#include "test_support.h"

namespace mathloom {
namespace {

class UpdateTest : public testing::TempHomeTest {
 protected:
  App app;
};

TEST_F(UpdateTest, GetAppVersionAnswersVersionPlatformAndArch) {
  const auto r = app.call("GetAppVersion", nlohmann::json::array());
  EXPECT_EQ(r["success"], true);
  EXPECT_EQ(r["version"], appVersion());
  EXPECT_EQ(r["platform"], "linux");
  // The architecture depends on the build, so any non-empty name passes.
  EXPECT_FALSE(r["arch"].get<std::string>().empty());
}

}  // namespace
}  // namespace mathloom
