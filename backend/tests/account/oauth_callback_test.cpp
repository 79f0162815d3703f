/*
 * Checks the hand-over of an OAuth callback address through one file: writeOAuthFile stores it at
 * oauthCallbackPath, and takePendingOAuthURL or the GetPendingOAuthURL operation reads it back
 * once and removes the file. A refusal shows as an empty string, not as an error. Several tests
 * place the file themselves to get contents, ages, modes and links that they could not get by
 * calling writeOAuthFile.
 */
#include "account/oauth_callback.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "app/app.h"
#include "test_support.h"

namespace mathloom {
namespace {

using testing::writeText;

class OAuthCallbackTest : public testing::TempHomeTest {
 protected:
  static SystemTime now() { return std::chrono::system_clock::now(); }
  // Dereferences the optional unchecked, so it needs XDG_CONFIG_HOME or HOME to be set; the test
  // that unsets both asks oauthCallbackPath directly.
  static fs::path callbackFile() { return *oauthCallbackPath(); }
  // Plants a file as another program could, mode 0600 as ours would be.
  static void plant(const std::string& text) {
    writeText(callbackFile(), text);
    // Setting the mode here makes it independent of the umask, so a refusal in these tests comes
    // from content or age.
    fs::permissions(callbackFile(), fs::perms::owner_read | fs::perms::owner_write);
  }
  static unsigned modeOf(const fs::path& path) {
    struct stat st{};
    // lstat measures a link itself instead of its target; the mask then drops the file type bits,
    // so 0100600 compares as 0600.
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
  }
  App app;
};

TEST_F(OAuthCallbackTest, HandsOutEachAddressOnce) {
  writeOAuthFile("mathloom://first");
  writeOAuthFile("mathloom://auth?code=2");
  EXPECT_EQ(app.call("GetPendingOAuthURL", nlohmann::json::array()), "mathloom://auth?code=2");
  EXPECT_EQ(app.call("GetPendingOAuthURL", nlohmann::json::array()), "");
  EXPECT_FALSE(fs::exists(callbackFile()));
}

TEST_F(OAuthCallbackTest, IgnoresStaleAndForeignContent) {
  plant("  mathloom://padded \n");
  EXPECT_EQ(takePendingOAuthURL(now()), "mathloom://padded");
  plant("https://elsewhere.example");
  EXPECT_EQ(takePendingOAuthURL(now()), "");
  EXPECT_FALSE(fs::exists(callbackFile()));
  plant("mathloom://old");
  // Six minutes is past the age limit: nothing is handed out, yet the file is still removed.
  fs::last_write_time(callbackFile(), fs::file_time_type::clock::now() - std::chrono::minutes(6));
  EXPECT_EQ(takePendingOAuthURL(now()), "");
  EXPECT_FALSE(fs::exists(callbackFile()));
}

TEST_F(OAuthCallbackTest, OnlyTheUserCanReadTheFileOrItsFolder) {
  // A data folder made earlier with the usual mode is tightened too.
  fs::create_directories(data());
  fs::permissions(data(), fs::perms(0755));
  writeOAuthFile("mathloom://auth?code=secret");
  EXPECT_EQ(modeOf(callbackFile()), 0600u);
  EXPECT_EQ(modeOf(data()), 0700u);
  EXPECT_EQ(takePendingOAuthURL(now()), "mathloom://auth?code=secret");
}

TEST_F(OAuthCallbackTest, RefusesFilesOthersCouldHaveWrittenOrLinked) {
  writeText(callbackFile(), "mathloom://auth?code=planted");
  fs::permissions(callbackFile(), fs::perms(0666));
  EXPECT_EQ(takePendingOAuthURL(now()), "");
  EXPECT_FALSE(fs::exists(callbackFile()));

  // A link planted where the file goes is replaced, its target left alone.
  const fs::path target = root() / "target.txt";
  writeText(target, "untouched");
  // Creating the link works because the refused read above removed the file; create_symlink throws
  // when the path exists.
  fs::create_symlink(target, callbackFile());
  EXPECT_EQ(takePendingOAuthURL(now()), "");
  writeOAuthFile("mathloom://auth?code=3");
  EXPECT_EQ(testing::readText(target), "untouched");
  EXPECT_FALSE(fs::is_symlink(callbackFile()));
  EXPECT_EQ(takePendingOAuthURL(now()), "mathloom://auth?code=3");
}

TEST_F(OAuthCallbackTest, NeverFallsBackToTheTemporaryFolder) {
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("HOME");
  EXPECT_FALSE(oauthCallbackPath().has_value());
  writeOAuthFile("mathloom://auth?code=4");
  EXPECT_TRUE(fs::is_empty(root() / "tmp"));
  EXPECT_EQ(takePendingOAuthURL(now()), "");
}

}  // namespace
}  // namespace mathloom
