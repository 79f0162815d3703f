#include "kernel/task_runner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <latch>
#include <memory>

#include "app/app.h"
#include "test_support.h"

namespace mathloom {
namespace {

TEST(TaskRunnerTest, RunsTasksConcurrentlyEachOnAThreadOfItsOwn) {
  TaskRunner runner;
  constexpr int kTasks = 4;
  // Every task waits until all have started: this only ends if they run at once.
  std::latch allStarted(kTasks);
  std::atomic<int> done{0};
  for (int i = 0; i < kTasks; ++i) {
    ASSERT_TRUE(runner.run([&](std::stop_token) {
      allStarted.arrive_and_wait();
      ++done;
    }));
  }
  runner.stop();
  EXPECT_EQ(done.load(), kTasks);
  EXPECT_EQ(runner.running(), 0u);
}

TEST(TaskRunnerTest, StopAsksRunningTasksToEndJoinsThemAndRefusesNewOnes) {
  auto runner = std::make_unique<TaskRunner>();
  std::latch started(1);
  std::atomic<bool> sawStop{false}, ended{false};
  ASSERT_TRUE(runner->run([&](std::stop_token stop) {
    started.count_down();
    // A long task that watches its token, like a download.
    std::mutex mu;
    std::condition_variable_any wake;
    std::unique_lock lock(mu);
    wake.wait(lock, stop, [] { return false; });
    sawStop = stop.stop_requested();
    ended = true;
  }));
  started.wait();
  EXPECT_EQ(runner->running(), 1u);
  runner->stop();
  // Joined: the task had ended by the time stop returned.
  EXPECT_TRUE(sawStop.load());
  EXPECT_TRUE(ended.load());
  bool ranLate = false;
  const auto late = runner->run([&](std::stop_token) { ranLate = true; });
  ASSERT_FALSE(late);
  EXPECT_EQ(late.error(), TaskRunner::kClosing);
  runner.reset();
  EXPECT_FALSE(ranLate);
}

TEST(TaskRunnerTest, AFailingTaskEndsQuietlyAndWaitIdleSeesTheEnd) {
  TaskRunner runner;
  ASSERT_TRUE(runner.run([](std::stop_token) { throw std::runtime_error("escaped"); }));
  EXPECT_TRUE(runner.waitIdle(std::chrono::minutes(1)));
  EXPECT_EQ(runner.running(), 0u);
  // Threads that ended are joined and forgotten as new tasks come.
  std::atomic<int> count{0};
  for (int i = 0; i < 50; ++i) {
    ASSERT_TRUE(runner.run([&](std::stop_token) { ++count; }));
    EXPECT_TRUE(runner.waitIdle(std::chrono::minutes(1)));
  }
  EXPECT_EQ(count.load(), 50);
}

// A call in flight when the application ends: destroying the App waits for
// it, and it completes against a table and store that are still whole.
class TaskRunnerAtQuitTest : public testing::TempHomeTest {};

TEST_F(TaskRunnerAtQuitTest, CallInFlightFinishesBeforeTheAppIsDestroyed) {
  auto app = std::make_unique<App>();
  std::latch started(1);
  std::promise<nlohmann::json> answer;
  auto answered = answer.get_future();
  App* target = app.get();
  ASSERT_TRUE(app->services().tasks.run([&, target](std::stop_token stop) {
    started.count_down();
    // Hold the call back until quitting has begun.
    std::mutex mu;
    std::condition_variable_any wake;
    std::unique_lock lock(mu);
    wake.wait(lock, stop, [] { return false; });
    answer.set_value(target->call("CreateFile", nlohmann::json::array({"late note", nullptr})));
  }));
  started.wait();
  app.reset();  // quit: stops the runner, then destroys the modules
  ASSERT_EQ(answered.wait_for(std::chrono::seconds(0)), std::future_status::ready);
  const auto result = answered.get();
  EXPECT_EQ(result["success"], true) << result.dump();
}

}  // namespace
}  // namespace mathloom
