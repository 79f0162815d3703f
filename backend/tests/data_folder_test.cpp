/*
 * Checks where the application's folders land for different environment variables, and the form of
 * new UUIDs. The folder tests change the process environment and then ask the path functions
 * again, so those must follow the variables as they are at the time of the call.
 */
#include "app/data_folder.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "core/uuid.h"
#include "test_support.h"

namespace mathloom {
namespace {

class DataFolderTest : public testing::TempHomeTest {};

TEST_F(DataFolderTest, FollowsXdgFoldersWhenSetAndAbsolute) {
  EXPECT_EQ(dataDir(), home() / ".config" / "Mathloom");
  EXPECT_EQ(cacheDir(), home() / ".cache" / "Mathloom");
  EXPECT_EQ(appLogPath(), home() / ".config" / "Mathloom" / "logs" / "app.log");

  // A relative value counts as not set, so both folders fall back to the ones under HOME.
  setenv("XDG_CONFIG_HOME", "relative/config", 1);
  unsetenv("XDG_CACHE_HOME");
  EXPECT_EQ(dataDir(), home() / ".config" / "Mathloom");
  EXPECT_EQ(cacheDir(), home() / ".cache" / "Mathloom");
}

TEST_F(DataFolderTest, WithoutAConfigurationFolderTheTwoFallbacksDiffer) {
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("XDG_CACHE_HOME");
  unsetenv("HOME");
  EXPECT_EQ(dataDir(), fs::path("Mathloom"));  // relative to the working folder
  EXPECT_EQ(libraryIndexPath(), fs::path("Mathloom") / "library.json");
  EXPECT_EQ(appDataDir(), root() / "tmp" / "Mathloom");
  EXPECT_EQ(oauthCallbackPath(), root() / "tmp" / "Mathloom" / "oauth-callback.txt");
  EXPECT_EQ(cacheDir(), root() / "tmp" / "Mathloom");
}

TEST(UuidTest, VersionFourLowerCaseAndUnique) {
  // The fixed 4 is the version digit; 8, 9, a or b is the variant, whose top two bits are 10.
  const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  std::set<std::string> seen;
  for (int i = 0; i < 1000; ++i) {
    const std::string id = newUUID();
    ASSERT_TRUE(std::regex_match(id, form)) << id;
    seen.insert(id);
  }
  // The set drops duplicates, so a full count means that no two ids were equal.
  EXPECT_EQ(seen.size(), 1000u);
}

}  // namespace
}  // namespace mathloom
