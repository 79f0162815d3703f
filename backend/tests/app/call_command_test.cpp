// Runs the real executable's headless `call` command.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sys/wait.h>

#include "test_support.h"

namespace mathloom {
namespace {

// What one run left behind: its exit code and everything it wrote to standard output.
struct Run {
  int status;
  std::string out;
};

// popen hands the command to a shell, so callers put JSON arguments in single quotes. Output is
// read to the end before pclose, since closing the pipe early would cut off a child that is still
// writing.
Run runMathloom(const std::string& arguments) {
  const std::string command = std::string(MATHLOOM_EXECUTABLE) + " " + arguments + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  std::array<char, 4096> buf{};
  while (std::size_t n = fread(buf.data(), 1, buf.size(), pipe)) out.append(buf.data(), n);
  const int status = pclose(pipe);
  // The wait status holds more than the exit code: on Linux an exit with 2 arrives as 512, and
  // WEXITSTATUS turns it back into 2.
  return {WEXITSTATUS(status), out};
}

// Each run is a new process, so one call sees the effects of another through the files in the home
// folder.
class CallCommandTest : public testing::TempHomeTest {};

TEST_F(CallCommandTest, AnswersOperationsAsJson) {
  auto r = runMathloom("call GetPreferences");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(nlohmann::json::parse(r.out)["defaultSkin"], "formal");

  // Without the single quotes the shell would strip the double quotes and the argument would no
  // longer be JSON.
  r = runMathloom("call AddColorToHistory '[\"#fff\"]'");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(nlohmann::json::parse(r.out)["colorHistory"], nlohmann::json::array({"#fff"}));
  EXPECT_TRUE(fs::exists(data() / "preferences.json"));

  // The operation fails without a dialog, but the command did deliver an answer and so exits with
  // 0.
  r = runMathloom("call PromptSaveDialog");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(nlohmann::json::parse(r.out)["success"], false);
}

TEST_F(CallCommandTest, RefusesUnknownOperationsAndNonArrayArguments) {
  // Exit code 2 means that no operation was run: the name is unknown, or the arguments are not a
  // JSON array.
  EXPECT_EQ(runMathloom("call NoSuchThing").status, 2);
  EXPECT_EQ(runMathloom("call GetPreferences '{}'").status, 2);
  EXPECT_EQ(runMathloom("call GetPreferences 'not json'").status, 2);
  // A wrong argument type is an ordinary failure answer.
  const auto r = runMathloom("call AddColorToHistory '[1]'");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(nlohmann::json::parse(r.out)["success"], false);
}

// Every store operation that needs no dialog, through the executable.
TEST_F(CallCommandTest, RunsTheStoreOperations) {
  // Runs one operation and checks both exit code and success before returning the answer. The
  // arguments sit inside single quotes in the shell, so no value here may contain one.
  const auto call = [](const std::string& op, const nlohmann::json& args) {
    const auto r = runMathloom("call " + op + " '" + args.dump() + "'");
    EXPECT_EQ(r.status, 0) << op;
    auto answer = nlohmann::json::parse(r.out);
    EXPECT_EQ(answer["success"], true) << op << ": " << r.out;
    return answer;
  };
  const std::string folder = call("CreateFolder", {"Folder", nullptr})["folderId"];
  const std::string sub = call("CreateFolder", {"Sub", nullptr})["folderId"];
  const auto created = call("CreateFile", {"Note", folder});
  const std::string id = created["fileId"];
  const std::string path = created["path"];
  // Brace depth decides the JSON: a pair inside braces is an object, and one more level wraps it
  // in an array. The operation gets the path, [{"content": "<p>a</p>"}] and {"skin": "formal"}.
  EXPECT_EQ(call("SaveFile", {path, {{{"content", "<p>a</p>"}}}, {{"skin", "formal"}}})["fileId"], id);
  EXPECT_EQ(call("OpenFile", {path})["blocks"][0]["content"], "<p>a</p>");
  EXPECT_EQ(call("OpenFileFromLibrary", {id})["name"], "Note");
  call("RenameFile", {id, "Renamed"});
  call("RenameFolder", {sub, "Sub 2"});
  // Moving the subfolder under the first folder lets the DeleteFolder call below show that nested
  // folders go too.
  call("RelocateFolder", {sub, folder});
  const std::string copy = call("CopyFile", {id, nullptr})["fileId"];
  call("RelocateFile", {copy, nullptr});
  call("RestoreFromCloud", {"Cloud", nullptr, "cloud-1", nlohmann::json::array(), nullptr});
  call("ApplyRemoteFolder", {"remote-1", "Remote", nullptr, "2026-01-01T00:00:00Z"});
  call("DeleteFile", {copy});
  auto library = call("GetLibrary", nlohmann::json::array());
  // Three files were made, the note, its copy and the cloud one, and the copy was deleted, which
  // leaves two. The folders are "Folder", "Sub 2" and "Remote".
  ASSERT_EQ(library["files"].size(), 2u);
  EXPECT_EQ(library["files"][0]["name"], "Renamed");
  EXPECT_EQ(library["files"][1]["id"], "cloud-1");
  EXPECT_EQ(library["folders"].size(), 3u);
  EXPECT_EQ(library["folders"][1]["parentId"], folder);
  call("DeleteFolder", {folder});
  library = call("GetLibrary", nlohmann::json::array());
  // Deleting the folder takes the note and the subfolder with it, leaving the cloud file and the
  // remote folder.
  EXPECT_EQ(library["files"].size(), 1u);
  EXPECT_EQ(library["folders"].size(), 1u);
  EXPECT_FALSE(fs::exists(path));
}

}  // namespace
}  // namespace mathloom
