/*
 * Checks the folder and file paths derived from the environment: first with the usual variables,
 * then with a relative or missing one, and last with none at all. The variables change within a
 * test, so each path has to be worked out anew when asked for.
 */
#include "kernel/folders.h"

#include <gtest/gtest.h>

#include "account/oauth_callback.h"
#include "kernel/file_logger.h"
#include "store/library.h"
#include "test_support.h"

namespace mathloom {
namespace {

class DataFolderTest : public testing::TempHomeTest {};

TEST_F(DataFolderTest, FollowsXdgFoldersWhenSetAndAbsolute) {
  EXPECT_EQ(dataDir(), home() / ".config" / "Mathloom");
  EXPECT_EQ(cacheDir(), home() / ".cache" / "Mathloom");
  EXPECT_EQ(appLogPath(), home() / ".config" / "Mathloom" / "logs" / "app.log");

  // Relative values are ignored, as the XDG rules require, so the answer is the same as with no
  // value.
  setenv("XDG_CONFIG_HOME", "relative/config", 1);
  unsetenv("XDG_CACHE_HOME");
  EXPECT_EQ(dataDir(), home() / ".config" / "Mathloom");
  EXPECT_EQ(cacheDir(), home() / ".cache" / "Mathloom");
}

// Without HOME, dataDir() becomes a relative path, while appDataDir() and cacheDir() go to the
// temporary folder.
TEST_F(DataFolderTest, WithoutAConfigurationFolderTheTwoFallbacksDiffer) {
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("XDG_CACHE_HOME");
  unsetenv("HOME");
  EXPECT_EQ(dataDir(), fs::path("Mathloom"));  // relative to the working folder
  EXPECT_EQ(libraryIndexPath(), fs::path("Mathloom") / "library.json");
  EXPECT_EQ(appDataDir(), root() / "tmp" / "Mathloom");
  // The sign-in callback carries a one-time code: it never takes the shared
  // temporary folder's fallback.
  EXPECT_FALSE(oauthCallbackPath().has_value());
  EXPECT_EQ(cacheDir(), root() / "tmp" / "Mathloom");
}

}  // namespace
}  // namespace mathloom
