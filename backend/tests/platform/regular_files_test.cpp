// Reading files that may not be files, writing through links, and the lock
// shared between processes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/file_lock.h"
#include "platform/regular_files.h"
#include "test_support.h"

namespace mathloom {
namespace {

using testing::writeText;

class RegularFilesTest : public testing::TempHomeTest {};

TEST_F(RegularFilesTest, OnlyRegularFilesWithinTheLimitAreRead) {
  const fs::path plain = root() / "plain.mathloom";
  writeText(plain, "0123456789");
  // Opening a FIFO for reading normally blocks until a writer comes, and /dev/zero never ends.
  // Both must be refused by their type, without waiting or reading.
  const fs::path fifo = root() / "fifo.mathloom";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path zero = root() / "zero.mathloom";
  fs::create_symlink("/dev/zero", zero);
  const fs::path link = root() / "link.mathloom";
  fs::create_symlink(plain, link);

  EXPECT_EQ(platform::readRegularFile(plain).value(), "0123456789");
  EXPECT_EQ(platform::readRegularFile(link).value(), "0123456789");
  // The limit is inclusive: these 10 bytes pass a limit of 10 and fail one of 9 further down.
  EXPECT_EQ(platform::readRegularFile(plain, 10).value(), "0123456789");
  const struct {
    fs::path path;
    std::string error;
  } refused[] = {
      {fifo, "open " + fifo.string() + ": not a regular file"},
      {zero, "open " + zero.string() + ": not a regular file"},
      {root(), "open " + root().string() + ": not a regular file"},
      {root() / "missing", "open " + (root() / "missing").string() + ": no such file or directory"},
  };
  for (const auto& c : refused) {
    const auto read = platform::readRegularFile(c.path);
    ASSERT_FALSE(read) << c.path;
    EXPECT_EQ(read.error(), c.error);
  }
  const auto large = platform::readRegularFile(plain, 9);
  ASSERT_FALSE(large);
  EXPECT_TRUE(large.error().starts_with("read " + plain.string() + ": file too large")) << large.error();
}

TEST_F(RegularFilesTest, WritesGoToTheFinalTargetOfLinks) {
  const fs::path target = root() / "real" / "note.mathloom";
  writeText(target, "x");
  fs::create_symlink(target, root() / "a");
  // A relative target is resolved from the link's own folder, so b leads to a and from there to
  // real/note.mathloom.
  fs::create_symlink("a", root() / "b");  // relative, through another link
  fs::create_symlink("nowhere.mathloom", root() / "dangling");
  fs::create_symlink("loop2", root() / "loop1");
  fs::create_symlink("loop1", root() / "loop2");

  EXPECT_EQ(platform::writeTarget(root() / "plain").value(), root() / "plain");
  EXPECT_EQ(platform::writeTarget(root() / "a").value(), target);
  EXPECT_EQ(platform::writeTarget(root() / "b").value(), target);
  // The final target need not exist: a write through a dangling link is to create the file the
  // link names.
  EXPECT_EQ(platform::writeTarget(root() / "dangling").value(), root() / "nowhere.mathloom");
  // The two links point at each other, so following them has to end in an error instead of going
  // on for ever.
  EXPECT_FALSE(platform::writeTarget(root() / "loop1"));
}

TEST_F(RegularFilesTest, TheFileLockExcludesOtherProcesses) {
  const fs::path guarded = root() / "data" / "library.json";
  const fs::path lockPath = platform::FileLock::lockPathFor(guarded);
  // The child starts before the lock is taken, so it holds no copy of the
  // locked descriptor, and waits for the word to try.
  int toChild[2];
  int toParent[2];
  ASSERT_EQ(::pipe(toChild), 0);
  ASSERT_EQ(::pipe(toParent), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  // The child leaves through _exit on each path, so it never returns into the test framework or
  // runs the fixture's teardown on the parent's files. Status 2 means a pipe failed.
  if (child == 0) {
    char go = 0;
    if (::read(toChild[0], &go, 1) != 1) _exit(2);
    // Says whether the lock was free at first, then waits for it.
    const int fd = ::open(lockPath.c_str(), O_RDWR);
    // 'b' is sent only if the file opened and the non-blocking lock was refused because it is
    // held. Any other outcome, a failed open included, sends 'f' and fails the parent's check.
    const char busy = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK ? 'b' : 'f';
    if (::write(toParent[1], &busy, 1) != 1) _exit(2);
    auto mine = platform::FileLock::acquire(guarded);
    const char got = mine ? 'g' : 'e';
    _exit(::write(toParent[1], &got, 1) == 1 ? 0 : 2);
  }
  ::close(toChild[0]);
  ::close(toParent[1]);
  auto held = platform::FileLock::acquire(guarded);
  ASSERT_TRUE(held) << held.error();
  // The child opens this path without O_CREAT, so the file must exist before it gets the word to
  // go.
  EXPECT_TRUE(fs::exists(lockPath));
  ASSERT_EQ(::write(toChild[1], "g", 1), 1);
  char first = 0;
  ASSERT_EQ(::read(toParent[0], &first, 1), 1);
  EXPECT_EQ(first, 'b') << "another process took the held lock";
  { auto release = std::move(*held); }
  // The inner scope above destroyed the lock, so the child's blocking acquire can succeed. This
  // read waits until it reports 'g' for got or 'e' for error.
  char second = 0;
  ASSERT_EQ(::read(toParent[0], &second, 1), 1);
  EXPECT_EQ(second, 'g');
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ::close(toChild[1]);
  ::close(toParent[0]);
}

}  // namespace
}  // namespace mathloom
