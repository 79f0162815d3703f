// Start-up clears the temporary files that killed writes leave, and only those.
#include <gtest/gtest.h>

#include "kernel/file_logger.h"
#include "store/leftovers.h"
#include "store_test_support.h"

namespace mathloom {
namespace {

using testing::readText;
using testing::writeText;

// Checks in two stages which files the start-up clean-up may remove. The first test judges names
// alone; the second puts files of every sort into a library and runs the clean-up once. A file has
// to have both a matching name and an old enough change time to go. Documents missing from the
// index are logged and kept.
TEST(OwnTemporaryNames, OnlyTheNamesOurWritesGive) {
  // Two shapes match: a dot, a name, a hyphen, digits and .tmp, or library-, digits and .json.tmp.
  // The name may contain hyphens itself, as in a-b, but may not be empty, and 12ab fails because
  // the part before .tmp must be digits.
  const struct {
    const char* name;
    bool ours;
  } cases[] = {
      {".0f3c.mathloom-1234567890.tmp", true},
      {".preferences.json-42.tmp", true},
      {"library-98765.json.tmp", true},
      {".a-b.mathloom-7.tmp", true},
      {"notes.tmp", false},
      {".x-12ab.tmp", false},
      {".x-.tmp", false},
      {".-123.tmp", false},
      {"library-.json.tmp", false},
      {"library-12.json", false},
      {"0f3c.mathloom", false},
      {".0f3c.mathloom-123.tmp.bak", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isOwnTemporaryName(c.name), c.ours) << c.name;
}

class LeftoversTest : public testing::StoreTest {
 protected:
  // Two hours lie well before the limit of one minute ago used below, so an aged file is clearly
  // on the old side.
  void age(const fs::path& path) {
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(2));
  }
};

TEST_F(LeftoversTest, StaleTemporaryFilesGoAndEverythingElseStays) {
  const auto id = createFile("kept");
  const fs::path files = libraryFilesDir();
  const fs::path staleDocTemp = files / ("." + libraryDocumentPath(id).filename().string() + "-123456.tmp");
  const fs::path staleIndexTemp = data() / "library-987.json.tmp";
  // Has the right name but is not aged below, so its change time alone must keep it.
  const fs::path freshTemp = files / ".other.mathloom-555.tmp";
  // The reverse case: old enough, but with a name that the app's writes do not give.
  const fs::path usersFile = files / "draft.tmp";
  const fs::path orphan = files / "orphan.mathloom";
  for (const auto& path : {staleDocTemp, staleIndexTemp, freshTemp, usersFile, orphan}) writeText(path, "{}");
  for (const auto& path : {staleDocTemp, staleIndexTemp, usersFile, orphan}) age(path);
  const std::string index = indexText();
  const std::string note = readText(libraryDocumentPath(id));

  cleanUpAfterKilledWrites(std::chrono::system_clock::now() - std::chrono::minutes(1));

  EXPECT_FALSE(fs::exists(staleDocTemp));
  EXPECT_FALSE(fs::exists(staleIndexTemp));
  EXPECT_TRUE(fs::exists(freshTemp)) << "a write in progress elsewhere keeps its file";
  EXPECT_TRUE(fs::exists(usersFile));
  EXPECT_TRUE(fs::exists(orphan)) << "documents are never deleted";
  EXPECT_EQ(indexText(), index);
  EXPECT_EQ(readText(libraryDocumentPath(id)), note);
  const std::string log = readText(appLogPath());
  EXPECT_NE(log.find("document without a library entry: " + orphan.string()), std::string::npos) << log;
  EXPECT_EQ(log.find("document without a library entry: " + libraryDocumentPath(id).string()), std::string::npos);
  // The count matches the two files that went, so the three kept ones were not counted.
  EXPECT_NE(log.find("removed 2 temporary files"), std::string::npos) << log;
}

}  // namespace
}  // namespace mathloom
