// The library index: its exact form, how it is loaded (with the repair of a
// damaged index) and saved, and unique naming.
#include <gtest/gtest.h>

#include <algorithm>

#include "store/library.h"
#include "store_test_support.h"

namespace mathloom {
namespace {

using testing::readText;
using testing::writeText;

// Covers the index from its text form up to the operations that change it. The first tests work on
// strings alone: encoding, decoding, and finding one entry with the position of its preview. The
// later ones place an index on disk, call operations and compare the text that results. They
// separate three states that must not be confused: no index, which reads as empty; a damaged one,
// which is moved aside; and one that cannot be read, which blocks every change tried here.
class LibraryIndexTest : public testing::StoreTest {};

// Members appear in record order, and <, > and & are escaped. An empty updatedAt is left out, as
// for f1, whereas a null parentId and an empty lastOpenedAt are written.
TEST(LibraryEncodeTest, WritesRecordOrderEscapesAndEmptyLists) {
  EXPECT_EQ(encodeLibrary({}), "{\n  \"folders\": [],\n  \"files\": []\n}");
  Library lib;
  lib.folders.push_back({.id = "f1", .name = "A<B>", .parentId = std::nullopt, .updatedAt = ""});
  lib.folders.push_back({.id = "f2", .name = "C", .parentId = "f1", .updatedAt = "2025-03-04T08:05:07Z"});
  lib.files.push_back({.id = "n1",
                       .name = "x&y",
                       .path = "/p/n1.mathloom",
                       .folderId = "f2",
                       .addedAt = "a",
                       .lastOpenedAt = "",
                       .preview = "<p>\"q\"</p><br>"});
  EXPECT_EQ(encodeLibrary(lib),
            "{\n  \"folders\": [\n    {\n      \"id\": \"f1\",\n      \"name\": \"A\\u003cB\\u003e\",\n"
            "      \"parentId\": null\n    },\n    {\n      \"id\": \"f2\",\n      \"name\": \"C\",\n"
            "      \"parentId\": \"f1\",\n      \"updatedAt\": \"2025-03-04T08:05:07Z\"\n    }\n  ],\n"
            "  \"files\": [\n    {\n      \"id\": \"n1\",\n      \"name\": \"x\\u0026y\",\n"
            "      \"path\": \"/p/n1.mathloom\",\n      \"folderId\": \"f2\",\n      \"addedAt\": \"a\",\n"
            "      \"lastOpenedAt\": \"\",\n      \"preview\": \"\\u003cp\\u003e\\\"q\\\"\\u003c/p\\u003e\\u003cbr\\u003e\"\n"
            "    }\n  ]\n}");
  // The member left out for f1 has to come back as an empty string for this to hold.
  EXPECT_EQ(decodeLibrary(encodeLibrary(lib)).value(), lib);
}

TEST(LibraryDecodeTest, AcceptsTheShapeAndRefusesWrongTypes) {
  // Null stands for an empty list or an empty text, and unknown members are skipped. A wrong type
  // in any known member refuses the whole index, not just that entry, as does a null entry or text
  // that breaks off.
  const struct {
    const char* text;
    bool valid;
    std::size_t folders;
    std::size_t files;
  } cases[] = {
      {"null", true, 0, 0},
      {"{}", true, 0, 0},
      {R"({"folders": null, "files": null, "other": {"x": [1]}})", true, 0, 0},
      {R"({"folders": [{"id": "a", "parentId": null, "extra": 1}], "files": [{"id": "b", "folderId": "a"}]})", true, 1, 1},
      {R"({"files": [{"id": "b", "name": null, "preview": null}]})", true, 0, 1},
      {R"({"files": {}})", false, 0, 0},
      {R"({"folders": "x"})", false, 0, 0},
      {R"({"files": [1]})", false, 0, 0},
      {R"({"files": [null]})", false, 0, 0},
      {R"({"files": [{"id": 1}]})", false, 0, 0},
      {R"({"files": [{"folderId": 2}]})", false, 0, 0},
      {R"({"folders": [{"parentId": []}]})", false, 0, 0},
      {R"({"folders": [{"updatedAt": false}]})", false, 0, 0},
      {"[]", false, 0, 0},
      {"not json", false, 0, 0},
      {"{\"files\": []", false, 0, 0},
  };
  for (const auto& c : cases) {
    const auto lib = decodeLibrary(c.text);
    ASSERT_EQ(lib.has_value(), c.valid) << c.text;
    if (lib) {
      EXPECT_EQ(lib->folders.size(), c.folders) << c.text;
      EXPECT_EQ(lib->files.size(), c.files) << c.text;
    }
    // Looking up one entry reads the text by the same rules.
    const auto found = findIndexEntry(c.text, "b");
    ASSERT_EQ(found.has_value(), c.valid) << c.text;
    if (found) {
      // Reading lib here relies on the two assertions above: both results were valid exactly when
      // the row says so.
      const bool listed = std::ranges::any_of(lib->files, [](const LibraryFile& f) { return f.id == "b"; });
      // The outer value says whether the text is a valid index, the inner one whether the entry is
      // in it.
      EXPECT_EQ(found->has_value(), listed) << c.text;
    }
  }
}

TEST(LibraryDecodeTest, FindsOneEntryAndWhereItsPreviewLies) {
  // The uneven spaces around the second preview's colon make sure that its position is taken from
  // the text and not worked out from the usual layout.
  const std::string text = R"({"files": [{"id": "a", "folderId": "f", "preview": "<p>a</p>", "name": "A"},)"
                           R"( {"id": "b", "preview" :  "<p>b</p>"}, {"id": "c"}]})";
  const auto b = findIndexEntry(text, "b");
  ASSERT_TRUE(b && *b);
  // Nothing of the entry read before it carries over.
  EXPECT_EQ((*b)->file, (LibraryFile{.id = "b", .preview = "<p>b</p>"}));
  // The range includes both quotation marks, so whatever replaces it has to be a complete JSON
  // string.
  EXPECT_EQ(text.substr((*b)->previewBegin, (*b)->previewEnd - (*b)->previewBegin), R"("<p>b</p>")");
  const auto c = findIndexEntry(text, "c");
  ASSERT_TRUE(c && *c);
  // An entry without a preview gives an empty range, which callers must tell apart from a place to
  // write to.
  EXPECT_EQ((*c)->previewBegin, (*c)->previewEnd);
  EXPECT_FALSE(findIndexEntry(text, "z").value());
  // Two entries with the same id make the lookup fail as a whole, since neither can be taken as
  // the right one. The missing id above is no failure, just an empty result.
  EXPECT_FALSE(findIndexEntry(R"({"files": [{"id": "b"}, {"id": "b"}]})", "b"));
}

// A rename replaces the name's characters in place, escaped as in the encoder, so members the app
// does not know survive it.
TEST_F(LibraryIndexTest, RenamingANoteChangesOnlyItsNameInTheIndexText) {
  // A form the app never writes (one line, a member it does not know): all of it but the name stays.
  const std::string before = R"({"folders": [], "files": [{"id": "a", "name": "A", "extra": 1},)"
                             R"( {"id": "b", "name": "Old", "preview": "<p>b</p>"}]})";
  writeText(libraryIndexPath(), before);
  ok("RenameFile", {"b", "New <one> & \"two\""});
  EXPECT_EQ(indexText(), R"({"folders": [], "files": [{"id": "a", "name": "A", "extra": 1},)"
                         R"( {"id": "b", "name": "New \u003cone\u003e \u0026 \"two\"", "preview": "<p>b</p>"}]})");
  EXPECT_EQ(library().files[1].name, "New <one> & \"two\"");
  // Without a name to replace, the index is written whole, as every change does.
  writeText(libraryIndexPath(), R"({"files": [{"id": "c"}]})");
  ok("RenameFile", {"c", "C"});
  // The whole-index form fills in every member that the short entry lacked.
  EXPECT_EQ(indexText(), encodeLibrary({.folders = {}, .files = {{.id = "c", .name = "C"}}}));
}

// The lowest free number is added to the full name asked for: with (1) and (3) taken, the result
// is (2). A number already in the name is not counted up, so "Notes (1)" becomes "Notes (1) (1)".
// Upper and lower case differ, and an empty name turns into Untitled first.
TEST(UniqueNameTest, NumbersTakenNames) {
  const struct {
    std::string name;
    std::vector<std::string> siblings;
    std::string expected;
  } cases[] = {
      {"Notes", {}, "Notes"},
      {"Notes", {"Notes", "Notes (1)"}, "Notes (2)"},
      {"Notes (1)", {"Notes (1)"}, "Notes (1) (1)"},
      {"", {}, "Untitled"},
      {"", {"Untitled"}, "Untitled (1)"},
      {"notes", {"Notes"}, "notes"},
      {"A (copy)", {"A (copy)", "A (copy) (1)", "A (copy) (3)"}, "A (copy) (2)"},
  };
  for (const auto& c : cases) EXPECT_EQ(uniqueName(c.name, c.siblings), c.expected) << c.name;
}

TEST_F(LibraryIndexTest, NoIndexReadsEmptyAndTheFirstChangeCreatesIt) {
  const auto answer = ok("GetLibrary");
  EXPECT_EQ(answer["folders"], nlohmann::json::array());
  EXPECT_EQ(answer["files"], nlohmann::json::array());
  // Reading must not create the index; that is left to the first change.
  EXPECT_FALSE(fs::exists(libraryIndexPath()));
  createFolder("F");
  EXPECT_EQ(library().folders.size(), 1u);
}

TEST_F(LibraryIndexTest, DamagedIndexIsMovedAsideAndANewOneStarted) {
  // One text that is no JSON at all and one that is JSON of the wrong shape are treated alike.
  for (const char* damaged : {"not json", R"({"folders": [], "files": {}})"}) {
    writeText(libraryIndexPath(), damaged);
    const auto answer = ok("GetLibrary");
    EXPECT_EQ(answer["files"], nlohmann::json::array());
    EXPECT_FALSE(fs::exists(libraryIndexPath()));
    // In the second round a .bak from the first already exists and is replaced, so it holds the
    // most recent damaged index.
    EXPECT_EQ(readText(libraryIndexPath().string() + ".bak"), damaged);
    createFile("N");
    EXPECT_EQ(library().files.size(), 1u);
    // The new index must be written without touching the copy, which may be all that is left of
    // the old library.
    EXPECT_EQ(readText(libraryIndexPath().string() + ".bak"), damaged);
  }
}

// Null counts as a valid, empty index, so it is neither moved aside nor rewritten by a read.
TEST_F(LibraryIndexTest, NullIndexIsEmptyAndStaysInPlaceNullListsAreWrittenEmpty) {
  writeText(libraryIndexPath(), "null");
  EXPECT_EQ(ok("GetLibrary")["folders"], nlohmann::json::array());
  EXPECT_EQ(readText(libraryIndexPath()), "null");
  EXPECT_FALSE(fs::exists(libraryIndexPath().string() + ".bak"));

  writeText(libraryIndexPath(), R"({"folders": null, "files": [{"id": "a", "name": "B"}]})");
  // The first change writes the index whole: the null list becomes [], and members the entry
  // lacked appear as empty strings.
  ok("RelocateFile", {"a", nullptr});
  EXPECT_EQ(indexText(),
            "{\n  \"folders\": [],\n  \"files\": [\n    {\n      \"id\": \"a\",\n      \"name\": \"B\",\n"
            "      \"path\": \"\",\n      \"folderId\": null,\n      \"addedAt\": \"\",\n      \"lastOpenedAt\": \"\",\n"
            "      \"preview\": \"\"\n    }\n  ]\n}");
}

TEST_F(LibraryIndexTest, UnreadableIndexIsNeverReplaced) {
  // A folder where the index should be: it exists but cannot be read as a file.
  fs::create_directories(libraryIndexPath() / "inside");
  // Reading still succeeds with an empty list, so this answer alone does not show that the library
  // is empty.
  EXPECT_EQ(ok("GetLibrary")["files"], nlohmann::json::array());
  // Each change has to stop here, because saving what was read, an empty library, would replace an
  // index that may still be intact. Ids such as "a" do not exist either, but the unreadable index
  // has to be the error reported.
  for (const auto& [name, args] : std::vector<std::pair<const char*, nlohmann::json>>{
           {"CreateFile", {"N", nullptr}},
           {"CreateFolder", {"F", nullptr}},
           {"RenameFile", {"a", "b"}},
           {"DeleteFolder", {"a"}},
           {"RelocateFolder", {"a", nullptr}},
           {"ApplyRemoteFolder", {"a", "b", nullptr, "t"}},
           {"RestoreFromCloud", {"n", nullptr, "id1", nlohmann::json::array(), nullptr}},
       }) {
    const auto answer = call(name, args);
    EXPECT_EQ(answer["success"], false) << name;
    EXPECT_TRUE(answer["error"].get<std::string>().starts_with(kLibraryUnreadable)) << name << answer.dump();
  }
  EXPECT_TRUE(fs::is_directory(libraryIndexPath() / "inside"));
  // The restore must stop before it writes the document, which would otherwise lie there without
  // an entry.
  EXPECT_FALSE(fs::exists(libraryFilesDir() / "id1.mathloom"));
}

TEST_F(LibraryIndexTest, SavesThroughATemporaryFileThatDoesNotStay) {
  createFolder("F");
  // Beside the index only its lock file, which other processes wait on, stays.
  const std::vector<std::string> expected{"library.json", "library.json.lock"};
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(data())) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, expected);
  // A save that cannot replace the index answers the error and leaves no temporary file.
  fs::remove(libraryIndexPath());
  // A folder that is not empty cannot be replaced by a file, so the save fails at its last step,
  // when the temporary file already exists.
  fs::create_directories(libraryIndexPath() / "x");
  EXPECT_FALSE(saveLibrary(Library{}));
  names.clear();
  for (const auto& e : fs::directory_iterator(data())) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  // The same two names are expected, since library.json is now the folder put in its place.
  EXPECT_EQ(names, expected);
  EXPECT_TRUE(fs::is_directory(libraryIndexPath() / "x"));
}

// An id has to be a single file name. Dots are allowed within it, so "..x" passes, but "." and
// ".." as a whole are not, nor are both kinds of slash and control characters such as a line
// break.
TEST(LibraryFileIdTest, OnlyPlainNamesCanNameADocument) {
  for (const char* id : {"3f2a", "abc-DEF_1", "..x", "a.b"}) EXPECT_TRUE(isSafeFileId(id)) << id;
  for (const char* id : {"", ".", "..", "../x", "../../etc/passwd", "a/b", "a\\b", "/abs", "a\nb"})
    EXPECT_FALSE(isSafeFileId(id)) << id;
  // The length is given because a plain literal would end at the zero character and test just "a".
  EXPECT_FALSE(isSafeFileId(std::string("a\0b", 3)));
}

}  // namespace
}  // namespace mathloom
