// Creating, opening, renaming, moving, copying and deleting notes and folders.
#include <gtest/gtest.h>

#include <functional>

#include "store/document.h"
#include "store/preferences.h"
#include "store_test_support.h"

namespace mathloom {
namespace {

using Json = nlohmann::json;
using testing::readText;
using testing::writeText;

class LibraryOperationsTest : public testing::StoreTest {
 protected:
  // Reads the document from disk by its library id, so a test sees what was stored and not what an
  // operation answered. It is meant for documents expected to decode, since the result is
  // unwrapped without a check.
  SaveFile document(const std::string& id) { return decodeDocument(readText(libraryDocumentPath(id))).value(); }
};

TEST_F(LibraryOperationsTest, CreateFileNamesUniquelyPerFolderAndWritesTheNewDocument) {
  Preferences prefs;
  // The preferences have to be stored before the first note is made, because a new document takes
  // its skin and font from them. The settings check further down relies on these two values.
  prefs.defaultSkin = "modern";
  prefs.defaultFont = "latex";
  ASSERT_TRUE(savePreferences(prefs));
  const std::string folder = createFolder("Untitled");
  const auto a = createFile("");
  const auto b = createFile("");
  const auto c = createFile("", folder);
  EXPECT_EQ(fileEntry(a)->name, "Untitled");
  // The second unnamed note in the same place gets a number, while the one inside the folder
  // starts again at plain "Untitled". Uniqueness is therefore judged among the notes of one
  // folder, not over the whole library.
  EXPECT_EQ(fileEntry(b)->name, "Untitled (1)");
  EXPECT_EQ(fileEntry(c)->name, "Untitled");
  EXPECT_EQ(fileEntry(c)->folderId, folder);
  EXPECT_EQ(library().folders[0].name, "Untitled");  // folders and notes are named apart
  EXPECT_EQ(fileEntry(a)->path, libraryDocumentPath(a).string());

  const std::string text = readText(libraryDocumentPath(a));
  const auto doc = decodeDocument(text).value();
  // The start of the file is compared as text because decoding would not notice a change in key
  // order or indentation.
  EXPECT_TRUE(text.starts_with("{\n  \"version\": 1,\n  \"fileId\": \"" + a + "\",\n  \"blocks\": [],\n")) << text;
  EXPECT_EQ(doc.settings, (DocumentSettings{.defaultFont = "latex", .skin = "modern", .customColors = nullptr}));
  // One creation time serves both the document and its index entry. Creating a note does not count
  // as opening it, so the last opened time stays empty.
  EXPECT_EQ(doc.savedAt, fileEntry(a)->addedAt);
  EXPECT_EQ(fileEntry(a)->lastOpenedAt, "");
}

TEST_F(LibraryOperationsTest, OpenFromLibraryRecordsTheTimeAndBuildsThePreviewOnce) {
  const auto id = createFile("N");
  // The empty settings object replaces what the new note started with, which is why the opened
  // document later answers an empty font, an empty skin and null colours.
  ok("SaveFile", {libraryDocumentPath(id).string(), Json::parse(R"([{"content": "<p>one</p>"}])"), Json::object()});
  // Clear the preview that saving set, to see opening build it.
  Library lib = library();
  lib.files[0].preview = "";
  ASSERT_TRUE(saveLibrary(lib));

  auto answer = ok("OpenFileFromLibrary", {id});
  EXPECT_EQ(answer["blocks"], Json::parse(R"([{"content": "<p>one</p>"}])"));
  EXPECT_EQ(answer["fileId"], id);
  EXPECT_EQ(answer["name"], "N");
  EXPECT_EQ(answer["path"], libraryDocumentPath(id).string());
  EXPECT_EQ(answer["settings"], Json({{"defaultFont", ""}, {"skin", ""}, {"customColors", nullptr}}));
  EXPECT_FALSE(answer["savedAt"].get<std::string>().empty());
  // The preview is the content of the block followed by a line break tag, and opening stores it in
  // the index as well as the time.
  EXPECT_EQ(fileEntry(id)->preview, "<p>one</p><br>");
  EXPECT_FALSE(fileEntry(id)->lastOpenedAt.empty());

  // The preview is not rebuilt while it is set, even from different content.
  writeText(libraryDocumentPath(id), R"({"fileId": "other", "blocks": [{"content": "<p>two</p>"}]})");
  // This document has no version key and is still opened, unlike one whose version has the wrong
  // type.
  answer = ok("OpenFileFromLibrary", {id});
  EXPECT_EQ(answer["fileId"], "other");  // the id inside the document
  EXPECT_EQ(fileEntry(id)->preview, "<p>one</p><br>");
}

TEST_F(LibraryOperationsTest, OpenFromLibraryFailures) {
  EXPECT_EQ(call("OpenFileFromLibrary", {"nope"})["error"], "File not found in library");
  const auto id = createFile("N");
  // Taken once the note exists, so the comparison at the end shows that neither a damaged nor a
  // vanished document gets an opening time recorded.
  const std::string before = indexText();
  // The version is a string here where the writer puts the number 1, and that alone makes the
  // document invalid.
  writeText(libraryDocumentPath(id), R"({"version": "1"})");
  EXPECT_EQ(call("OpenFileFromLibrary", {id})["error"], "Invalid file format");
  fs::remove(libraryDocumentPath(id));
  const auto missing = call("OpenFileFromLibrary", {id});
  EXPECT_EQ(missing["success"], false);
  // Only a fragment is looked for, so the rest of the message can change without breaking the
  // test.
  EXPECT_NE(missing["error"].get<std::string>().find("no such file"), std::string::npos) << missing.dump();
  EXPECT_EQ(indexText(), before);
}

TEST_F(LibraryOperationsTest, GetLibraryMarksMissingDocuments) {
  const auto kept = createFile("kept");
  const auto gone = createFile("gone");
  fs::remove(libraryDocumentPath(gone));
  Library lib = library();
  // Entries may point outside the files folder, and they are judged by their own path: this one
  // counts as present once its file is written below, while the entry with an empty path counts as
  // missing.
  lib.files.push_back({.id = "outside", .name = "o", .path = (root() / "elsewhere.mathloom").string()});
  lib.files.push_back({.id = "empty", .name = "e", .path = ""});
  ASSERT_TRUE(saveLibrary(lib));
  writeText(root() / "elsewhere.mathloom", "{}");
  const auto files = ok("GetLibrary")["files"];
  ASSERT_EQ(files.size(), 4u);
  EXPECT_EQ(files[0]["id"], kept);
  EXPECT_EQ(files[0]["missing"], false);
  EXPECT_EQ(files[1]["missing"], true);
  EXPECT_EQ(files[2]["missing"], false);
  EXPECT_EQ(files[3]["missing"], true);
  // The count includes the missing flag, so adding or dropping a key in the answer fails here.
  EXPECT_EQ(files[0].size(), 8u);
  // The flag is worked out for the answer and must not reach the stored index, where it would go
  // stale as files come and go.
  EXPECT_FALSE(readText(libraryIndexPath()).contains("missing"));
}

// What stands in the files folder in a document's place decides whether the
// dashboard may offer to open it.
TEST_F(LibraryOperationsTest, GetLibraryJudgesLinksAndFoldersInTheFilesFolder) {
  writeText(root() / "target.mathloom", "{}");
  const struct {
    const char* name;
    // Some of these callables capture the fixture and some capture nothing, so each has a type of
    // its own; std::function lets one field hold them all.
    std::function<void(const fs::path&)> replace;
    bool missing;
  } cases[] = {
      {"a link to a file", [&](const fs::path& p) { fs::create_symlink(root() / "target.mathloom", p); }, false},
      {"a dangling link", [&](const fs::path& p) { fs::create_symlink(root() / "nowhere.mathloom", p); }, true},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }, true},
      {"a link to a folder", [&](const fs::path& p) { fs::create_symlink(root(), p); }, true},
  };
  for (const auto& c : cases) {
    const auto id = createFile(c.name);
    // The real document has to go first, because neither a link nor a folder can be created at a
    // path that is already taken.
    fs::remove(libraryDocumentPath(id));
    c.replace(libraryDocumentPath(id));
  }
  const auto files = ok("GetLibrary")["files"];
  ASSERT_EQ(files.size(), std::size(cases));
  // Entries come back in the order they were created, which lets entry i be matched with case i.
  // The size check above keeps the index within the answer.
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(files[i]["missing"], cases[i].missing) << cases[i].name;
}

TEST_F(LibraryOperationsTest, DeleteFileRemovesEntryAndDocument) {
  const auto a = createFile("A");
  const auto b = createFile("B");
  ok("DeleteFile", {a});
  EXPECT_EQ(fileEntry(a), nullptr);
  EXPECT_NE(fileEntry(b), nullptr);
  EXPECT_FALSE(fs::exists(libraryDocumentPath(a)));
  // The id is looked up in the index, so a second delete of the same note is a reported failure
  // and not a silent success.
  EXPECT_EQ(call("DeleteFile", {a})["error"], "File not found");
  // An entry whose document is already gone is removed all the same.
  fs::remove(libraryDocumentPath(b));
  ok("DeleteFile", {b});
  EXPECT_TRUE(library().files.empty());
}

TEST_F(LibraryOperationsTest, DeletingNeverTouchesFilesOutsideTheLibraryFolder) {
  // Two entries lead out of the files folder: one by a plain outside path, the other by a path
  // that starts inside and climbs out with "..". The first is removed by DeleteFile and the second
  // through its folder, so both ways of deleting are held to the rule. The entries themselves
  // still disappear.
  const fs::path outside = root() / "precious.mathloom";
  writeText(outside, "keep me");
  Library lib;
  lib.folders.push_back({.id = "f", .name = "F"});
  lib.files.push_back({.id = "a", .name = "A", .path = outside.string()});
  lib.files.push_back(
      {.id = "b", .name = "B", .path = (libraryFilesDir() / ".." / "precious.mathloom").string(), .folderId = "f"});
  ASSERT_TRUE(saveLibrary(lib));
  writeText(data() / "precious.mathloom", "keep me too");
  ok("DeleteFile", {"a"});
  ok("DeleteFolder", {"f"});
  EXPECT_EQ(readText(outside), "keep me");
  EXPECT_EQ(readText(data() / "precious.mathloom"), "keep me too");
  EXPECT_TRUE(library().files.empty());
}

TEST_F(LibraryOperationsTest, DeleteFolderRemovesTheWholeSubtree) {
  const auto top = createFolder("Top");
  const auto mid = createFolder("Mid", top);
  // Three levels are needed to show that the deletion goes all the way down: n2 lies two folders
  // below the one being deleted, so removing only direct children would leave it behind.
  const auto deep = createFolder("Deep", mid);
  const auto other = createFolder("Other");
  const auto n1 = createFile("n1", top);
  const auto n2 = createFile("n2", deep);
  const auto n3 = createFile("n3", other);
  const auto n4 = createFile("n4");
  ok("DeleteFolder", {top});
  const auto lib = library();
  ASSERT_EQ(lib.folders.size(), 1u);
  EXPECT_EQ(lib.folders[0].id, other);
  ASSERT_EQ(lib.files.size(), 2u);
  EXPECT_EQ(lib.files[0].id, n3);
  EXPECT_EQ(lib.files[1].id, n4);
  // The index and the disk are checked separately, since an entry could go while its document
  // stays, or the other way round.
  for (const auto& gone : {n1, n2}) EXPECT_FALSE(fs::exists(libraryDocumentPath(gone)));
  for (const auto& kept : {n3, n4}) EXPECT_TRUE(fs::exists(libraryDocumentPath(kept)));
  // An id that names no folder still removes the notes filed under it.
  Library orphaned = library();
  // The first remaining entry is n3, now filed under an id that no folder has. Deleting that id
  // takes n3 away and leaves n4 alone, hence one file at the end.
  orphaned.files[0].folderId = "ghost";
  ASSERT_TRUE(saveLibrary(orphaned));
  ok("DeleteFolder", {"ghost"});
  EXPECT_EQ(library().files.size(), 1u);
}

TEST_F(LibraryOperationsTest, RenamesTakeAnyTextAndMissingIdsChangeNothing) {
  const auto id = createFile("A");
  const auto folder = createFolder("F");
  // Renaming stores an empty name as it is, whereas creating a note with an empty name gives
  // "Untitled".
  ok("RenameFile", {id, ""});
  EXPECT_EQ(fileEntry(id)->name, "");
  const auto answer = ok("RenameFolder", {folder, "G"});
  EXPECT_EQ(library().folders[0].name, "G");
  // The answer carries the same time that was written to the index, so a caller can show it
  // without reading the library again.
  EXPECT_EQ(library().folders[0].updatedAt, answer["updatedAt"]);
  EXPECT_TRUE(answer["updatedAt"].get<std::string>().ends_with("Z"));
  const std::string before = indexText();
  ok("RenameFile", {"nope", "x"});
  // Renaming an unknown folder still answers success with a time, although nothing is stored.
  // Callers cannot tell from the answer whether the folder existed.
  EXPECT_FALSE(ok("RenameFolder", {"nope", "x"})["updatedAt"].get<std::string>().empty());
  ok("RelocateFile", {"nope", nullptr});
  EXPECT_EQ(indexText(), before);
}

TEST_F(LibraryOperationsTest, CopyFileNumbersCopiesAndGivesThemNewIds) {
  const auto folder = createFolder("F");
  const auto src = createFile("A", folder);
  // The additional "id" key in the block is there to show that copying keeps block data beyond the
  // content.
  ok("SaveFile", {libraryDocumentPath(src).string(), Json::parse(R"([{"content": "<p>x</p>", "id": 3}])"),
                  Json{{"skin", "s"}}});
  // A null target means the folder of the source, as the folder check below confirms.
  const auto c1 = ok("CopyFile", {src, nullptr})["fileId"].get<std::string>();
  const auto c2 = ok("CopyFile", {src, nullptr})["fileId"].get<std::string>();
  EXPECT_EQ(fileEntry(c1)->name, "A (copy)");
  // The copy suffix is added first and the result is then made unique: "A (copy)" is already taken
  // in this folder, so the number follows it.
  EXPECT_EQ(fileEntry(c2)->name, "A (copy) (1)");
  EXPECT_EQ(fileEntry(c1)->folderId, folder);
  EXPECT_EQ(fileEntry(c1)->preview, "<p>x</p><br>");
  const auto source = document(src);
  const auto copy = document(c2);
  // Inside the copied document only the id is replaced. It has to match the new entry, while
  // blocks, settings and the saved time stay those of the source.
  EXPECT_EQ(copy.fileId, c2);
  EXPECT_EQ(copy.blocks, source.blocks);
  EXPECT_EQ(copy.settings, source.settings);
  EXPECT_EQ(copy.savedAt, source.savedAt);
  EXPECT_TRUE(readText(libraryDocumentPath(c2)).starts_with("{\n  \"version\": 1,\n  \"fileId\""));
  // The target folder is not checked for existence. Since names are unique per folder, the copy
  // there is plain "A (copy)" again, without a number.
  const auto elsewhere = ok("CopyFile", {src, "other"})["fileId"].get<std::string>();
  EXPECT_EQ(fileEntry(elsewhere)->folderId, "other");
  EXPECT_EQ(fileEntry(elsewhere)->name, "A (copy)");

  EXPECT_EQ(call("CopyFile", {"nope", nullptr})["error"], "File not found");
  // An array is valid JSON but not a document, so the copy must fail before any entry is added to
  // the index.
  writeText(libraryDocumentPath(src), "[]");
  const std::string before = indexText();
  EXPECT_EQ(call("CopyFile", {src, nullptr})["error"], "Invalid file format");
  EXPECT_EQ(indexText(), before);
}

TEST_F(LibraryOperationsTest, RelocateFolderRefusesMovesIntoItself) {
  const auto a = createFolder("A");
  const auto b = createFolder("B", a);
  const auto c = createFolder("C", b);
  const std::string before = indexText();
  // The three targets are the folder itself, its child and its grandchild. Accepting any of them
  // would cut the branch off from the top level and leave a loop of parents.
  for (const auto& target : {a, b, c}) {
    EXPECT_EQ(call("RelocateFolder", {a, target})["error"], "Cannot move a folder into itself") << target;
  }
  EXPECT_EQ(indexText(), before);
  ok("RelocateFolder", {b, nullptr});
  EXPECT_EQ(library().findFolder(b)->parentId, std::nullopt);
  // A parent id that names no folder is accepted and stored. The refusal concerns only the
  // folder's own subtree.
  ok("RelocateFolder", {a, "ghost"});
  EXPECT_EQ(library().findFolder(a)->parentId, "ghost");
  const auto note = createFile("n");
  ok("RelocateFile", {note, c});
  EXPECT_EQ(fileEntry(note)->folderId, c);
  ok("RelocateFile", {note, nullptr});
  EXPECT_EQ(fileEntry(note)->folderId, std::nullopt);
}

TEST_F(LibraryOperationsTest, RelocateFolderEndsOnACycleLeftInTheIndex) {
  Library lib;
  // X and Y are each other's parent, so following parents from X goes x, y, x, y and meets neither
  // a top level nor the folder being moved. A check without a stop for repeated ids would hang
  // here.
  lib.folders.push_back({.id = "x", .name = "X", .parentId = "y"});
  lib.folders.push_back({.id = "y", .name = "Y", .parentId = "x"});
  lib.folders.push_back({.id = "a", .name = "A"});
  ASSERT_TRUE(saveLibrary(lib));
  ok("RelocateFolder", {"a", "x"});
  EXPECT_EQ(library().findFolder("a")->parentId, "x");
}

TEST_F(LibraryOperationsTest, WrongArgumentTypesAreOrdinaryFailures) {
  // Each call has a value of the wrong type, at the top level or deeper: blocks given as an
  // object, a block that is a number, a skin that is a number.
  for (const auto& [name, args] : std::vector<std::pair<const char*, Json>>{
           {"CreateFile", {5, nullptr}},
           {"CreateFolder", {"x", 7}},
           {"RenameFile", {Json::array(), "x"}},
           {"SaveFile", {"p", Json::object(), nullptr}},
           {"SaveFile", {"p", Json::array({1}), nullptr}},
           {"SaveFile", {"p", Json::array(), Json{{"skin", 1}}}},
           {"RestoreFromCloud", {"n", nullptr, "id", "blocks", nullptr}},
       }) {
    const auto answer = call(name, args);
    EXPECT_EQ(answer["success"], false) << name;
    // The generic "internal error" text is ruled out, so a wrong type must be reported with a
    // message of its own.
    EXPECT_NE(answer["error"], "internal error") << name;
  }
  // No call before this one succeeded, so the index file must not have come into being. A refused
  // call leaves nothing on disk.
  EXPECT_FALSE(fs::exists(libraryIndexPath()));
}

}  // namespace
}  // namespace mathloom
