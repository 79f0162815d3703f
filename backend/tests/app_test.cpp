/*
 * Covers the application layer from the command line to the operation table. Pure functions such
 * as walkCommandLine and versionFrom are checked with tables of cases, while the App tests go
 * through call, which answers JSON for good and bad requests alike. runGuarded is tested as the
 * wrapper that turns an exception into a failure answer, and the OAuth tests follow an address
 * through its file until it is taken.
 */
#include "app/app.h"

#include <gtest/gtest.h>

#include "app/command_line.h"
#include "app/data_folder.h"
#include "app/oauth_callback.h"
#include "app/operation_guard.h"
#include "app/version.h"
#include "test_support.h"

namespace mathloom {
namespace {

using testing::readText;
using testing::writeText;

// The first argument is examined like the others, which is why a lone --updated counts. Unrelated
// arguments between the known ones are skipped and do not end the walk.
TEST(CommandLineTest, OnlyUpdatedAndSchemeAddressesCount) {
  const struct {
    std::vector<std::string> args;
    bool updated;
    std::vector<std::string> addresses;
  } cases[] = {
      {{"/usr/bin/mathloom"}, false, {}},
      {{"--updated"}, true, {}},
      {{"mathloom", "x", "--updated", "y"}, true, {}},
      {{"mathloom", "--UPDATED", "--updated=1"}, false, {}},
      {{"mathloom", "mathloom://"}, false, {"mathloom://"}},
      {{"mathloom", "mathloom:/x/auth", "MATHLOOM://auth", "mathloom:/"}, false, {}},
      {{"mathloom", "mathloom://a", "--updated", "mathloom://b"}, true, {"mathloom://a", "mathloom://b"}},
  };
  for (const auto& c : cases) {
    const auto effects = walkCommandLine(c.args);
    EXPECT_EQ(effects.justUpdated, c.updated) << ::testing::PrintToString(c.args);
    EXPECT_EQ(effects.schemeAddresses, c.addresses) << ::testing::PrintToString(c.args);
  }
}

// A non-empty override wins over the configuration, whose productVersion counts if it is a
// non-empty string. A number, an info of the wrong kind or text that is not JSON falls through to
// "dev" without throwing.
TEST(VersionTest, OverrideThenConfigurationThenDev) {
  const struct {
    const char* override_;
    const char* config;
    const char* version;
  } cases[] = {
      {"", R"({"info": {"productVersion": "1.0.2"}})", "1.0.2"},
      {"9.9.9", R"({"info": {"productVersion": "1.0.2"}})", "9.9.9"},
      {"", R"({"info": {"productVersion": ""}})", "dev"},
      {"", R"({"info": {"productVersion": 3}})", "dev"},
      {"", R"({"info": []})", "dev"},
      {"", "not json", "dev"},
  };
  for (const auto& c : cases) EXPECT_EQ(versionFrom(c.override_, c.config), c.version) << c.config;
  EXPECT_EQ(buildPlatform(), "linux");
}

class AppTest : public testing::TempHomeTest {
 protected:
  App app;
};

TEST_F(AppTest, GetAppVersionAnswersVersionPlatformAndArch) {
  const auto r = app.call("GetAppVersion", nlohmann::json::array());
  EXPECT_EQ(r["success"], true);
  // Compared with appVersion() because the version depends on the build; the architecture differs
  // between machines, so it just has to be non-empty.
  EXPECT_EQ(r["version"], appVersion());
  EXPECT_EQ(r["platform"], "linux");
  EXPECT_FALSE(r["arch"].get<std::string>().empty());
}

TEST_F(AppTest, EveryBoundOperationIsInTheTable) {
  for (const auto name : boundOperationNames()) EXPECT_TRUE(app.operations().contains(name)) << name;
  // Startup is a method of App but must not be reachable by name through call.
  EXPECT_FALSE(app.operations().contains("Startup"));
}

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
    // Comparing the whole object pins the exact message, including the operation's name and the
    // argument's position counted from 1.
    EXPECT_EQ(r, nlohmann::json({{"success", false}, {"error", c.error}})) << c.name;
  }
}

TEST_F(AppTest, ContextlessStartupStillEnsuresAnInstallId) {
  EXPECT_EQ(app.ctx(), nullptr);
  app.Startup(nullptr);
  const auto r = app.call("GetPreferences", nlohmann::json::array());
  EXPECT_EQ(r["installId"].get<std::string>().size(), 36u);
}

// The body throws on its first run and succeeds on its second, so one body shows both the failure
// answer and that the guard still works afterwards. The caller sees just "internal error"; the
// exception's text goes to the log with the operation's name.
TEST_F(AppTest, GuardAnswersInternalErrorLogsThePanicAndTheNextCallWorks) {
  int calls = 0;
  const auto body = [&]() -> nlohmann::json {
    if (++calls == 1) throw std::runtime_error("boom");
    return {{"success", true}};
  };
  EXPECT_EQ(runGuarded("SaveFile", body), nlohmann::json({{"success", false}, {"error", "internal error"}}));
  EXPECT_EQ(runGuarded("SaveFile", body), nlohmann::json({{"success", true}}));
  EXPECT_NE(readText(appLogPath()).find("[PANIC] panic in SaveFile: boom"), std::string::npos);
}

TEST_F(AppTest, GuardReleasesLocksHeldByTheFailingBody) {
  const auto failing = [&]() -> nlohmann::json {
    // Stack unwinding destroys the lock_guard on the way to the guard's handler, so the mutex is
    // free by the time the answer is returned.
    std::lock_guard lock(app.libMu);
    throw std::logic_error("inside the lock");
  };
  EXPECT_EQ(runGuarded("OpenFile", failing)["error"], "internal error");
  // try_lock reports a mutex that is still held as a failed check, where lock could hang the test.
  EXPECT_TRUE(app.libMu.try_lock());
  // The successful try_lock took the mutex, and it must be released before app is destroyed.
  app.libMu.unlock();
}

class OAuthCallbackTest : public AppTest {};

TEST_F(OAuthCallbackTest, HandsOutEachAddressOnce) {
  writeOAuthFile("mathloom://first");
  // The second write replaces the first address before it was read, so there is no queue: the
  // latest one is handed out and then the answer is empty.
  writeOAuthFile("mathloom://auth?code=2");
  EXPECT_EQ(app.call("GetPendingOAuthURL", nlohmann::json::array()), "mathloom://auth?code=2");
  EXPECT_EQ(app.call("GetPendingOAuthURL", nlohmann::json::array()), "");
  EXPECT_FALSE(fs::exists(oauthCallbackPath()));
}

TEST_F(OAuthCallbackTest, IgnoresStaleAndForeignContent) {
  // Surrounding blanks and the line end are trimmed before the address is handed out.
  writeText(oauthCallbackPath(), "  mathloom://padded \n");
  EXPECT_EQ(takePendingOAuthURL(), "mathloom://padded");
  writeText(oauthCallbackPath(), "https://elsewhere.example");
  EXPECT_EQ(takePendingOAuthURL(), "");
  writeText(oauthCallbackPath(), "mathloom://old");
  // Back-dating the file by six minutes takes it past the age limit without making the test wait.
  fs::last_write_time(oauthCallbackPath(), fs::file_time_type::clock::now() - std::chrono::minutes(6));
  EXPECT_EQ(takePendingOAuthURL(), "");
  EXPECT_FALSE(fs::exists(oauthCallbackPath()));
}

}  // namespace
}  // namespace mathloom
