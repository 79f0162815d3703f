#pragma once
// Shared pieces of the store's tests: an App with its own data folder, and a
// shell context whose dialogs answer what the test chose.

#include <deque>
#include <expected>
#include <string>
#include <vector>

#include "app/app.h"
#include "kernel/folders.h"
#include "kernel/shell_context.h"
#include "store/library.h"
#include "test_support.h"

namespace mathloom::testing {

class FakeShellContext : public ShellContext {
 public:
  // Each dialog takes the next answer: a path, "" for cancel, or an error.
  std::deque<std::expected<std::string, std::string>> answers;
  std::vector<FileDialogOptions> shown;

  std::expected<std::string, std::string> openFileDialog(const FileDialogOptions& options) override {
    return next(options);
  }
  std::expected<std::string, std::string> saveFileDialog(const FileDialogOptions& options) override {
    return next(options);
  }
  void emitEvent(const std::string&, const nlohmann::json&) override {}
  void quit() override {}

 private:
  std::expected<std::string, std::string> next(const FileDialogOptions& options) {
    shown.push_back(options);
    if (answers.empty()) return std::string();
    auto answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

class StoreTest : public TempHomeTest {
 protected:
  nlohmann::json call(const char* name, nlohmann::json args = nlohmann::json::array()) { return app.call(name, args); }
  // Calls an operation that must succeed, and answers its result.
  nlohmann::json ok(const char* name, nlohmann::json args = nlohmann::json::array()) {
    auto answer = call(name, std::move(args));
    EXPECT_EQ(answer.value("success", false), true) << name << ": " << answer.dump();
    return answer;
  }
  std::string createFile(const std::string& name, const nlohmann::json& folder = nullptr) {
    return ok("CreateFile", {name, folder})["fileId"];
  }
  std::string createFolder(const std::string& name, const nlohmann::json& parent = nullptr) {
    return ok("CreateFolder", {name, parent})["folderId"];
  }
  std::string indexText() const { return readText(libraryIndexPath()); }
  Library library() const { return decodeLibrary(indexText()).value(); }
  const LibraryFile* fileEntry(const std::string& id) {
    cached_ = library();
    return cached_.findFile(id);
  }

  App app;

 private:
  Library cached_;
};

}  // namespace mathloom::testing
