// Operations that leave work for after their answer.
#include "kernel/operation_table.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "kernel/result.h"

namespace mathloom {
namespace {

using Json = nlohmann::json;

// What the callbacks leave behind for the checks. A default thread id belongs to no thread, so the
// comparison also fails if the later work never ran.
struct Recorded {
  std::vector<std::string> events;
  std::vector<std::string> panics;
  std::thread::id thenThread;
};

// The handler keeps a reference to seen, so the Recorded object must be declared before the table
// and outlive it.
OperationTable tableFor(Recorded& seen) {
  return OperationTable([&seen](const std::string& operation, const std::string& value) { seen.panics.push_back(operation + ": " + value); });
}

TEST(OperationTableTest, AnswersBeforeRunningWhatTheOperationLeavesOnTheSameThread) {
  Recorded seen;
  OperationTable table = tableFor(seen);
  // The handler returns two parts: the answer, and the work to do once that answer has been
  // delivered.
  table.addGuardedThen("Save", [&seen](const OperationArgs& args) {
    return AnswerThen{okResult({{"n", args.text(0)}}), [&seen] {
                        seen.events.push_back("then");
                        seen.thenThread = std::this_thread::get_id();
                      }};
  });

  // The answer callback and the later work write to the same list, so the list shows their order:
  // the answer first, then the work, both before callTextThen returns.
  table.callTextThen("Save", Json{"a"}, [&seen](std::string answer) { seen.events.push_back("answer " + answer); });
  EXPECT_EQ(seen.events, (std::vector<std::string>{R"(answer {"n":"a","success":true})", "then"}));
  EXPECT_EQ(seen.thenThread, std::this_thread::get_id());

  // The other ways in return once the work is done too.
  seen.events.clear();
  EXPECT_EQ(table.call("Save", Json{"b"}), (Json{{"success", true}, {"n", "b"}}));
  EXPECT_EQ(seen.events, std::vector<std::string>{"then"});
  seen.events.clear();
  EXPECT_EQ(table.callText("Save", Json{"c"}), R"({"n":"c","success":true})");
  EXPECT_EQ(seen.events, std::vector<std::string>{"then"});
  EXPECT_TRUE(seen.panics.empty());
}

TEST(OperationTableTest, FailuresBeforeAndAfterTheAnswer) {
  Recorded seen;
  OperationTable table = tableFor(seen);
  table.addGuardedThen("LateFailure", [](const OperationArgs&) {
    return AnswerThen{okResult(), [] { throw std::runtime_error("index on fire"); }};
  });
  // Shared by the next two operations; it must stay false, since work left for later may run only
  // when the operation has produced an answer.
  bool ran = false;
  table.addGuardedThen("EarlyFailure", [&ran](const OperationArgs&) -> AnswerThen {
    throw std::runtime_error("disk on fire");
    return {okResult(), [&ran] { ran = true; }};
  });
  // Asks for a boolean, so the text argument passed below makes it fail before an AnswerThen
  // exists.
  table.addGuardedThen("BadArguments", [&ran](const OperationArgs& args) {
    return AnswerThen{okResult({{"n", args.boolean(0)}}), [&ran] { ran = true; }};
  });

  // The answer has gone: the failure is reported and goes no further.
  std::vector<std::string> answers;
  table.callTextThen("LateFailure", Json::array(), [&](std::string answer) { answers.push_back(answer); });
  // Exactly one answer: the late failure does not send a second one to correct the success already
  // given.
  EXPECT_EQ(answers, std::vector<std::string>{R"({"success":true})"});
  EXPECT_EQ(seen.panics, std::vector<std::string>{"LateFailure: index on fire"});

  // The caller gets the general message; "disk on fire" does not appear in the answer.
  EXPECT_EQ(table.call("EarlyFailure", Json::array()), (Json{{"success", false}, {"error", "internal error"}}));
  EXPECT_EQ(table.call("BadArguments", Json{"text"})["success"], false);
  // Arguments that are not an array get a message of their own, which names the operation.
  EXPECT_EQ(table.call("BadArguments", Json::object())["error"], argumentsNotArrayMessage("BadArguments"));
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace mathloom
