// Runs the real executable's headless `call` command.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sys/wait.h>

#include "test_support.h"

namespace mathloom {
namespace {

struct Run {
  int status;
  std::string out;
};

// The arguments pass through a shell, so JSON needs single quotes around it. Standard error is
// discarded, which leaves the operation's answer as the text to parse.
Run runMathloom(const std::string& arguments) {
  const std::string command = std::string(MATHLOOM_EXECUTABLE) + " " + arguments + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  std::array<char, 4096> buf{};
  while (std::size_t n = fread(buf.data(), 1, buf.size(), pipe)) out.append(buf.data(), n);
  const int status = pclose(pipe);
  // Extracts the exit code from the wait status that pclose returns.
  return {WEXITSTATUS(status), out};
}

class CallCommandTest : public testing::TempHomeTest {};

TEST_F(CallCommandTest, AnswersOperationsAsJson) {
  auto r = runMathloom("call GetPreferences");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(nlohmann::json::parse(r.out)["defaultSkin"], "formal");

  r = runMathloom("call AddColorToHistory '[\"#fff\"]'");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(nlohmann::json::parse(r.out)["colorHistory"], nlohmann::json::array({"#fff"}));
  // The colour was added by a process that has ended, so the file shows that the change was saved.
  EXPECT_TRUE(fs::exists(data() / "preferences.json"));

  r = runMathloom("call PromptSaveDialog");
  // Exit code 0 says that the operation answered, even though the answer itself is a failure.
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(nlohmann::json::parse(r.out)["success"], false);
}

TEST_F(CallCommandTest, RefusesUnknownOperationsAndNonArrayArguments) {
  // These calls are refused before an operation runs, which code 2 sets apart from a failure
  // reported in the JSON answer.
  EXPECT_EQ(runMathloom("call NoSuchThing").status, 2);
  EXPECT_EQ(runMathloom("call GetPreferences '{}'").status, 2);
  EXPECT_EQ(runMathloom("call GetPreferences 'not json'").status, 2);
  // A wrong argument type is an ordinary failure answer.
  const auto r = runMathloom("call AddColorToHistory '[1]'");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(nlohmann::json::parse(r.out)["success"], false);
}

}  // namespace
}  // namespace mathloom
