/*
 * Checks where the single-instance lock lives and that a held lock is told apart from a failure to
 * create one.
 */
#include "platform/single_instance.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace mathloom {
namespace {

class SingleInstanceTest : public testing::TempHomeTest {};

TEST_F(SingleInstanceTest, SecondHolderIsTurnedAwayWhileTheFirstLives) {
  setenv("XDG_RUNTIME_DIR", root().c_str(), 1);
  const auto path = platform::singleInstanceLockPath();
  EXPECT_EQ(path, root() / "mathloom-notes-app.lock");
  // The lock outlasts this call although the test keeps nothing from it, and the next attempt is
  // refused for that reason.
  ASSERT_EQ(platform::acquireSingleInstanceLock(path), platform::InstanceLock::Acquired);
  // A second open of the file stands for a second process.
  EXPECT_EQ(platform::acquireSingleInstanceLock(path), platform::InstanceLock::HeldByAnother);
  unsetenv("XDG_RUNTIME_DIR");
  // Without the runtime folder, the path falls back to the temporary folder.
  EXPECT_EQ(platform::singleInstanceLockPath(), root() / "tmp" / "mathloom-notes-app.lock");
}

TEST_F(SingleInstanceTest, UnwritableFolderIsAnErrorNotAnotherInstance) {
  const auto lock = platform::acquireSingleInstanceLock(root() / "missing" / "x.lock");
  ASSERT_FALSE(lock);
  EXPECT_NE(lock.error().find("missing/x.lock"), std::string::npos) << lock.error();
}

}  // namespace
}  // namespace mathloom
