// Notes named by paths a user or a hand-edited index may hold: links, FIFOs,
// devices, files that are not notes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "kernel/folders.h"
#include "store/document.h"
#include "store/preferences.h"
#include "store_test_support.h"

namespace mathloom {
namespace {

using Json = nlohmann::json;
using testing::readText;
using testing::writeText;

const Json kSettings = {{"defaultFont", "serif"}, {"skin", "formal"}, {"customColors", nullptr}};

class StoreHardeningTest : public testing::StoreTest {};

TEST_F(StoreHardeningTest, SavingThroughALinkUpdatesItsTarget) {
  const fs::path target = root() / "real" / "note.mathloom";
  const std::string id = ok("SaveFile", {target.string(), Json::array(), kSettings})["fileId"];
  const fs::path link = root() / "link.mathloom";
  fs::create_symlink(target, link);

  EXPECT_EQ(ok("SaveFile", {link.string(), Json::parse(R"([{"content": "<p>new</p>"}])"), kSettings})["fileId"], id);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(decodeDocument(readText(target))->blocks[0]["content"], "<p>new</p>");

  // A dangling link gets its target created.
  const fs::path dangling = root() / "dangling.mathloom";
  fs::create_symlink("made/later.mathloom", dangling);
  ok("SaveFile", {dangling.string(), Json::array(), kSettings});
  EXPECT_TRUE(fs::is_symlink(dangling));
  EXPECT_TRUE(decodeDocument(readText(root() / "made" / "later.mathloom")));
}

TEST_F(StoreHardeningTest, OpeningRefusesWhatIsNotARegularFile) {
  const fs::path fifo = root() / "fifo.mathloom";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path zero = root() / "zero.mathloom";
  fs::create_symlink("/dev/zero", zero);
  for (const fs::path& path : {fifo, zero, root()}) {
    const auto answer = call("OpenFile", {path.string()});
    EXPECT_EQ(answer["success"], false) << path;
    EXPECT_EQ(answer.value("error", ""), "open " + path.string() + ": not a regular file");
  }
}

// Only a document may be given an id; any other JSON stays as it was.
TEST_F(StoreHardeningTest, OpeningRepairsTheIdOfDocumentsOnly) {
  const struct {
    std::string text;
    bool repaired;
  } cases[] = {
      {R"({"compilerOptions": {"strict": true}})", false},
      {R"({"folders": [], "files": []})", false},
      {R"({"blocks": []})", false},
      {R"({"version": 1})", false},
      {"{}", false},
      {R"({"version": 1, "blocks": []})", true},
      {R"({"version": 0, "blocks": null, "settings": {}})", true},
      {"null", true},
  };
  const fs::path path = root() / "x.json";
  for (const auto& c : cases) {
    writeText(path, c.text);
    const auto answer = call("OpenFile", {path.string()});
    if (c.repaired) {
      EXPECT_EQ(answer["success"], true) << c.text;
      EXPECT_EQ(validDocumentId(readText(path)).value_or(""), answer.value("fileId", "?")) << c.text;
    } else {
      EXPECT_EQ(answer.value("error", ""), "Invalid file format") << c.text;
      EXPECT_EQ(readText(path), c.text);
    }
  }
}

TEST_F(StoreHardeningTest, SavingRefusesFifosAndDevicesWithoutWaiting) {
  const fs::path fifo = root() / "fifo.mathloom";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto answer = call("SaveFile", {fifo.string(), Json::array(), kSettings});
  EXPECT_EQ(answer.value("error", ""), "open " + fifo.string() + ": not a regular file");
  EXPECT_TRUE(fs::is_fifo(fifo));
}

// The index, the preferences and their companions are never notes, and a
// path is checked as the system will see it.
TEST_F(StoreHardeningTest, NotePathsMayNotNameTheApplicationsFilesOrHoldControlCharacters) {
  createFile("kept");
  ok("AddColorToHistory", {"#123"});
  const std::string index = indexText();
  const std::string prefs = readText(preferencesPath());
  using namespace std::string_literals;
  const std::string nul = (root() / "a\0b.mathloom"s).string();
  for (const std::string& path : {libraryIndexPath().string(), preferencesPath().string(), nul,
                                  (libraryFilesDir() / ".." / "library.json").string()}) {
    for (const char* op : {"SaveFile", "OpenFile"}) {
      const auto answer = op == std::string("SaveFile") ? call(op, {path, Json::array(), kSettings}) : call(op, {path});
      EXPECT_EQ(answer["success"], false) << op << " " << path;
    }
  }
  EXPECT_EQ(indexText(), index);
  EXPECT_EQ(readText(preferencesPath()), prefs);
  EXPECT_FALSE(fs::exists(root() / "a"));
}

TEST_F(StoreHardeningTest, MissingArgumentsAreFailures) {
  const struct {
    const char* op;
    Json args;
    std::string error;
  } cases[] = {
      {"AddColorToHistory", Json::array(), "AddColorToHistory: argument 1 is missing"},
      {"UpdatePreferences", {"formal"}, "UpdatePreferences: argument 2 is missing"},
      {"SaveFile", {"/tmp/x.mathloom", Json::array()}, "SaveFile: argument 3 is missing"},
      {"RenameFile", {"id"}, "RenameFile: argument 2 is missing"},
      {"OpenFile", Json::array(), "OpenFile: argument 1 is missing"},
  };
  for (const auto& c : cases) {
    const auto answer = call(c.op, c.args);
    EXPECT_EQ(answer["success"], false) << c.op;
    EXPECT_EQ(answer.value("error", ""), c.error);
  }
  EXPECT_FALSE(fs::exists(preferencesPath()));
}

TEST_F(StoreHardeningTest, SavingALibraryNoteWhoseFileWentMissingKeepsTheEntrysId) {
  const std::string id = createFile("gone");
  const fs::path path = libraryDocumentPath(id);
  fs::remove(path);
  EXPECT_EQ(ok("SaveFile", {path.string(), Json::array(), kSettings})["fileId"], id);
  EXPECT_EQ(validDocumentId(readText(path)).value_or(""), id);
}

}  // namespace
}  // namespace mathloom
