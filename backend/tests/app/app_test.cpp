/*
 * Exercises App through its JSON call entry point. Malformed calls have to come back as an
 * ordinary failure answer with a message, not as an exception, and Startup has to do its work even
 * when it is given no context.
 */
#include "app/app.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace mathloom {
namespace {

class AppTest : public testing::TempHomeTest {
 protected:
  App app;
};

TEST_F(AppTest, MalformedCallsAnswerAFailure) {
  const struct {
    const char* name;
    nlohmann::json args;
    const char* error;
  } cases[] = {
      {"NoSuchOperation", nlohmann::json::array(), "unknown operation: NoSuchOperation"},
      {"GetAppVersion", nlohmann::json::object(), "GetAppVersion: arguments must be a JSON array"},
      {"AddColorToHistory", nlohmann::json::array({42}), "AddColorToHistory: argument 1 must be a string, got number"},
      {"UpdatePreferences", nlohmann::json::array({"formal", true}),
       "UpdatePreferences: argument 2 must be a string, got boolean"},
  };
  for (const auto& c : cases) {
    const auto r = app.call(c.name, c.args);
    // The whole object is compared, so an extra field fails too. Arguments are counted from 1: the
    // boolean after "formal" is argument 2.
    EXPECT_EQ(r, nlohmann::json({{"success", false}, {"error", c.error}})) << c.name;
  }
}

TEST_F(AppTest, ContextlessStartupStillEnsuresAnInstallId) {
  EXPECT_EQ(app.services().shell.get(), nullptr);
  app.Startup(nullptr);
  const auto r = app.call("GetPreferences", nlohmann::json::array());
  EXPECT_EQ(r["installId"].get<std::string>().size(), 36u);
}

}  // namespace
}  // namespace mathloom
