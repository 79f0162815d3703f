// Paths from outside: control characters and the application's own files.
#include <gtest/gtest.h>

#include "kernel/folders.h"
#include "platform/files.h"
#include "store/note_paths.h"
#include "test_support.h"

namespace mathloom {
namespace {

using namespace std::string_literals;

class NotePathsTest : public testing::TempHomeTest {};

TEST_F(NotePathsTest, RefusesControlCharactersAndTheApplicationsOwnFiles) {
  fs::create_directories(dataDir() / "files");
  testing::writeText(dataDir() / "library.json", "{}");
  // The link lies outside the data folder and has a note's extension, so only following it reveals
  // that it leads to the index.
  fs::create_symlink(dataDir() / "library.json", root() / "index-link.mathloom");
  const struct {
    // A std::string and not a C string, because one of the paths contains a NUL character that
    // would otherwise end it early.
    std::string path;
    bool allowed;
  } cases[] = {
      {(root() / "note.mathloom").string(), true},
      {(root() / "notes.txt").string(), true},
      {(dataDir() / "untitled.mathloom").string(), true},
      {(dataDir() / "files" / "abc.mathloom").string(), true},
      {"", true},
      {(dataDir() / "library.json").string(), false},
      {(dataDir() / "preferences.json").string(), false},
      {(dataDir() / "library.json.bak").string(), false},
      {(dataDir() / "library.json.lock").string(), false},
      {(dataDir() / "logs" / "app.log").string(), false},
      {(dataDir() / "files" / ".." / "library.json").string(), false},
      {(dataDir()).string(), false},
      {(root() / "index-link.mathloom").string(), false},
      {(root() / "a\0b.mathloom"s).string(), false},
      {(root() / "a\nb.mathloom").string(), false},
      {(root() / "a\x7f" "b.mathloom").string(), false},
  };
  // Inside the data folder the cases allow only .mathloom files, while outside it a .txt file
  // passes too. The path through "files/.." shows that dots are resolved before judging. An empty
  // path is allowed.
  for (const auto& c : cases) EXPECT_EQ(checkNotePath(c.path).has_value(), c.allowed) << c.path;
  EXPECT_EQ(platform::checkPathText("x\0y"s).error(), "invalid path: it contains a control character");
}

}  // namespace
}  // namespace mathloom
