/*
 * Runs the file helpers on real files in a work folder below the fixture's root and checks both
 * the results and the error texts. Failures come back as values holding the operation, the path
 * and the system's reason, and callers can rely on that form. The write tests compare the folder's
 * whole listing afterwards, so a leftover temporary file shows up as an extra name. Queries about
 * a missing path answer with nullopt or an empty list instead of an error.
 */
#include "platform/files.h"
#include "platform/regular_files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

#include "test_support.h"

namespace mathloom {
namespace {

using testing::readText;
using testing::writeText;

class FilesTest : public testing::TempHomeTest {
 protected:
  fs::path dir() const { return root() / "work"; }
  // Every name in the folder, temporary files included.
  std::vector<std::string> names() const {
    // The iterator gives names in no fixed order, so they are sorted to make comparisons stable.
    // It throws if the folder does not exist.
    std::vector<std::string> list;
    for (const auto& entry : fs::directory_iterator(dir())) list.push_back(entry.path().filename().string());
    std::ranges::sort(list);
    return list;
  }
};

TEST_F(FilesTest, ReadAnswersTheBytesOrTheSystemsReason) {
  // The length 15 counts 5 + 1 + 3 + 1 + 5 bytes, the NUL and the 0xff included. A reader that
  // stopped at the NUL would return just "bytes".
  writeText(dir() / "a.txt", std::string("bytes\0and\xff more", 15));
  EXPECT_EQ(platform::readRegularFile(dir() / "a.txt").value(), std::string("bytes\0and\xff more", 15));
  const auto missing = platform::readRegularFile(dir() / "none.txt");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "open " + (dir() / "none.txt").string() + ": no such file or directory");
}

TEST_F(FilesTest, AtomicWriteReplacesWholeKeepsPermissionsAndLeavesNoTemporaryFile) {
  const fs::path file = dir() / "note.mathloom";
  writeText(file, "old content");
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(platform::writeFileAtomic(file, "new"));
  EXPECT_EQ(readText(file), "new");
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(names(), std::vector<std::string>{"note.mathloom"});

  // This target does not exist yet, so the write must also work with no old file to replace or
  // copy permissions from.
  ASSERT_TRUE(platform::writeFileAtomic(dir() / "library.json", "{}", "library-", ".json.tmp"));
  EXPECT_EQ(readText(dir() / "library.json"), "{}");
}

TEST_F(FilesTest, FailedAtomicWriteLeavesTheOldFileAndNoTemporaryFile) {
  // A folder in the file's place cannot be replaced by a file: the rename fails.
  fs::create_directories(dir() / "taken");
  writeText(dir() / "taken" / "inside", "x");
  const auto written = platform::writeFileAtomic(dir() / "taken", "data");
  ASSERT_FALSE(written);
  // The message names the target the caller asked for, not the temporary file that was to be
  // renamed.
  EXPECT_TRUE(written.error().starts_with("rename " + (dir() / "taken").string() + ": ")) << written.error();
  EXPECT_EQ(names(), std::vector<std::string>{"taken"});
  // A folder that does not exist fails at the temporary file.
  EXPECT_FALSE(platform::writeFileAtomic(dir() / "missing" / "x", "data"));
}

TEST_F(FilesTest, MakeDirsCreatesParentsAndRefusesAFileInTheWay) {
  EXPECT_TRUE(platform::makeDirs(dir() / "a" / "b" / "c"));
  EXPECT_TRUE(fs::is_directory(dir() / "a" / "b" / "c"));
  EXPECT_TRUE(platform::makeDirs(dir() / "a"));  // already there
  // An empty path means there is nothing to create and counts as success.
  EXPECT_TRUE(platform::makeDirs(""));
  writeText(dir() / "file", "x");
  EXPECT_FALSE(platform::makeDirs(dir() / "file"));
  EXPECT_FALSE(platform::makeDirs(dir() / "file" / "below"));
}

TEST_F(FilesTest, RemoveRenameAndExistence) {
  const fs::path a = dir() / "a", b = dir() / "b";
  writeText(a, "A");
  // fileExists and isAbsent are not opposites: the dangling link at the end answers false to both.
  EXPECT_TRUE(platform::fileExists(a));
  EXPECT_FALSE(platform::isAbsent(a));
  ASSERT_TRUE(platform::renameFile(a, b));
  EXPECT_EQ(readText(b), "A");
  EXPECT_TRUE(platform::isAbsent(a));
  // The source has already moved to b, so the same rename now fails, and the error names the
  // source.
  const auto failed = platform::renameFile(a, b);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), "rename " + a.string() + ": no such file or directory");

  ASSERT_TRUE(platform::removeFile(b));
  EXPECT_TRUE(platform::removeFile(b));  // already gone
  EXPECT_FALSE(platform::fileExists(b));
  EXPECT_TRUE(platform::isAbsent(dir() / "no" / "such" / "path"));
  // A dangling link is something, though it names no file.
  fs::create_symlink(dir() / "nowhere", dir() / "link");
  EXPECT_FALSE(platform::isAbsent(dir() / "link"));
  EXPECT_FALSE(platform::fileExists(dir() / "link"));
}

TEST_F(FilesTest, SizeAgeAndListing) {
  writeText(dir() / "one", "12345");
  writeText(dir() / "two", "");
  fs::create_directories(dir() / "sub");
  EXPECT_EQ(platform::fileSize(dir() / "one"), 5u);
  EXPECT_EQ(platform::fileSize(dir() / "two"), 0u);
  // A missing file gives nullopt, which keeps it apart from an empty file of size 0.
  EXPECT_EQ(platform::fileSize(dir() / "three"), std::nullopt);

  // The two seconds of slack allow for file times that are coarser than the system clock. The file
  // set back an hour then lies about 59 min 58 s before this point, between the bounds of 59 and
  // 61 minutes.
  const auto before = std::chrono::system_clock::now() - std::chrono::seconds(2);
  fs::last_write_time(dir() / "one", fs::file_time_type::clock::now() - std::chrono::hours(1));
  const auto changed = platform::lastModified(dir() / "one");
  ASSERT_TRUE(changed);
  EXPECT_LT(*changed, before - std::chrono::minutes(59));
  EXPECT_GT(*changed, before - std::chrono::minutes(61));
  EXPECT_GT(*platform::lastModified(dir() / "two"), before);
  EXPECT_EQ(platform::lastModified(dir() / "three"), std::nullopt);

  EXPECT_EQ(names(), (std::vector<std::string>{"one", "sub", "two"}));
  auto files = platform::listRegularFiles(dir());
  std::ranges::sort(files);
  EXPECT_EQ(files, (std::vector<std::string>{"one", "two"}));
  EXPECT_TRUE(platform::listRegularFiles(dir() / "three").empty());
}

TEST_F(FilesTest, PlainWriteTruncatesAndUsesTheGivenMode) {
  const fs::path file = dir() / "callback.txt";
  fs::create_directories(dir());
  // With the umask at 0 no bits are masked away, so the final 0600 must come from the mode passed
  // in. The old umask is put back because it applies to the whole process.
  const mode_t old = ::umask(0);
  ASSERT_TRUE(platform::writeFilePlain(file, "a long first text", 0600));
  ::umask(old);
  // Without truncation the file would read "shortg first text". This call gives no mode, and the
  // existing file must keep the one it was created with.
  ASSERT_TRUE(platform::writeFilePlain(file, "short"));
  EXPECT_EQ(readText(file), "short");
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace
}  // namespace mathloom
