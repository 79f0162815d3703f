// Notes named by paths a user or a hand-edited index may hold: links, FIFOs,
// devices, files that are not notes.
#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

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

// An index edited by hand may name a path that reads one way and resolves
// another: the text before a NUL is all the system sees, and a ".." step
// after a linked folder climbs out of the link's target, not out of the
// files folder. Deleting such an entry removes the entry only.
TEST_F(StoreHardeningTest, DeletingAnEntryRemovesOnlyTheDocumentItsPathLeadsTo) {
  using namespace std::string_literals;
  const fs::path victim = root() / "victim.mathloom";
  writeText(victim, "keep me");
  const fs::path climbed = root() / "elsewhere" / "x.mathloom";
  writeText(climbed, "keep me too");
  fs::create_directories(root() / "elsewhere" / "inner");
  fs::create_directories(libraryFilesDir());
  fs::create_directory_symlink(root() / "elsewhere" / "inner", libraryFilesDir() / "sub");
  const std::string plain = createFile("plain");
  const std::string afterFiles = libraryFilesDir().lexically_relative(root()).string();

  Library lib = library();
  lib.folders.push_back({.id = "f", .name = "F"});
  const struct {
    std::string id;
    std::string path;
  } odd[] = {
      // Read as text: the files folder; by the system: the victim.
      {"nul-outside", victim.string() + "\0/../"s + afterFiles + "/a.mathloom"},
      // Read as text: the files folder; by the system: the index itself.
      {"nul-index", libraryIndexPath().string() + "\0/../files/b.mathloom"s},
      {"through-link", (libraryFilesDir() / "sub" / ".." / "x.mathloom").string()},
      {"control", (libraryFilesDir() / "c\x01.mathloom").string()},
  };
  for (const auto& o : odd) lib.files.push_back({.id = o.id, .name = o.id, .path = o.path, .folderId = "f"});
  ASSERT_TRUE(saveLibrary(lib));
  writeText(libraryFilesDir() / "c\x01.mathloom", "not deleted through a control character");

  ok("DeleteFile", {"nul-outside"});
  ok("DeleteFile", {"nul-index"});
  ok("DeleteFolder", {"f"});
  EXPECT_EQ(readText(victim), "keep me");
  EXPECT_EQ(readText(climbed), "keep me too");
  EXPECT_TRUE(fs::exists(libraryFilesDir() / "c\x01.mathloom"));
  const Library left = library();
  ASSERT_EQ(left.files.size(), 1u);
  EXPECT_EQ(left.files[0].id, plain);
  EXPECT_TRUE(left.folders.empty());
  ok("DeleteFile", {plain});
  EXPECT_FALSE(fs::exists(libraryDocumentPath(plain)));
}

// Entries whose paths hold a NUL must not open, copy or count as present the
// file their text stops at.
TEST_F(StoreHardeningTest, EntryPathsWithControlCharactersAreRefused) {
  using namespace std::string_literals;
  const std::string real = createFile("real");
  Library lib = library();
  lib.files.push_back({.id = "cut", .name = "cut", .path = libraryDocumentPath(real).string() + "\0.x"s});
  lib.files.push_back({.id = "newline", .name = "newline", .path = libraryDocumentPath(real).string() + "\n"});
  ASSERT_TRUE(saveLibrary(lib));
  writeText(libraryDocumentPath(real).string() + "\n", "{}");
  const std::string before = indexText();
  for (const char* id : {"cut", "newline"}) {
    for (const char* op : {"OpenFileFromLibrary", "CopyFile"}) {
      const auto answer = op == std::string("CopyFile") ? call(op, {id, nullptr}) : call(op, {id});
      EXPECT_EQ(answer.value("error", ""), "invalid path: it contains a control character") << op << " " << id;
    }
  }
  EXPECT_EQ(indexText(), before);
  const auto files = ok("GetLibrary")["files"];
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files[0]["missing"], false);
  EXPECT_EQ(files[1]["missing"], true);
  EXPECT_EQ(files[2]["missing"], true);  // a file of that name exists, but the entry cannot open it
}

// A FIFO must not hang a read, a device must not feed one without end, and
// a file over the limit is refused before it is read. The index and the
// preferences then stay as they are, and a chosen import is refused.
TEST_F(StoreHardeningTest, TheIndexThePreferencesAndImportsAreReadOnlyFromRegularFiles) {
  testing::FakeShellContext shell;
  app.useContextForTesting(&shell);
  const auto makeFifo = [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); };
  const auto makeZeroLink = [](const fs::path& p) { fs::create_symlink("/dev/zero", p); };
  const auto makeFolder = [](const fs::path& p) { fs::create_directories(p); };
  // Sparse: it takes no room on disk.
  const auto makeHuge = [](const fs::path& p) {
    writeText(p, "");
    ASSERT_EQ(::truncate(p.c_str(), (off_t{1} << 30) + 1), 0);
  };
  const struct {
    const char* kind;
    std::function<void(const fs::path&)> make;
    std::string error;  // after "<path>"
  } kinds[] = {
      {"FIFO", makeFifo, ": not a regular file"},
      {"link to a device", makeZeroLink, ": not a regular file"},
      {"folder", makeFolder, ": not a regular file"},
      {"huge file", makeHuge, ": file too large (over 1024 MiB)"},
  };
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.kind);
    const std::string verb = std::string(k.kind) == "huge file" ? "read " : "open ";
    fs::remove_all(data());
    fs::create_directories(data());

    k.make(libraryIndexPath());
    EXPECT_EQ(ok("GetLibrary")["files"], Json::array());
    EXPECT_EQ(call("CreateFile", {"N", nullptr}).value("error", ""),
              std::string(kLibraryUnreadable) + ": " + verb + libraryIndexPath().string() + k.error);

    k.make(preferencesPath());
    EXPECT_EQ(ok("GetPreferences")["colorHistory"], Json::array());
    EXPECT_EQ(ok("AddColorToHistory", {"#123"})["colorHistory"], Json::array({"#123"}));
    EXPECT_EQ(ok("GetPreferences")["colorHistory"], Json::array());

    const fs::path chosen = root() / "chosen.mathloom";
    fs::remove_all(chosen);
    k.make(chosen);
    shell.answers.push_back(chosen.string());
    EXPECT_EQ(call("ImportFile", {nullptr}).value("error", ""), verb + chosen.string() + k.error);

    // Nothing was replaced: each is still what the test made.
    const auto madeType = fs::symlink_status(chosen).type();
    for (const fs::path& p : {libraryIndexPath(), preferencesPath()}) {
      EXPECT_EQ(fs::symlink_status(p).type(), madeType) << p;
      if (madeType == fs::file_type::regular) {
        EXPECT_EQ(fs::file_size(p), (std::uintmax_t{1} << 30) + 1) << p;
      }
    }
    EXPECT_TRUE(!fs::exists(libraryFilesDir()) || fs::is_empty(libraryFilesDir()));
  }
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
