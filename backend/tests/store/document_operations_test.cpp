// Saving to a path, opening a path, importing, the dialogs, and restoring
// cloud copies into the library.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/fault_injection.h"
#include "store/document.h"
#include "store/document_operations.h"
#include "store/preferences.h"
#include "store_test_support.h"

namespace mathloom {
namespace {

using Json = nlohmann::json;
using testing::readText;
using testing::writeText;

// Calls the document operations by name with JSON argument lists and compares each answer with
// what then lies on disk. Most checks read three things together: the answer, the document's text
// and the library index with its entries, because one save or import can touch both files. Tests
// that need a dialog first attach the fake shell and queue the user's choice; the others run
// without a context. Failure tests take the index text beforehand and expect it back unchanged.
// The cloud tests at the end reuse the same fixture for notes and folders that arrive with their
// own ids.
class DocumentOperationsTest : public testing::StoreTest {
 protected:
  // Tests push one entry to answers for each dialog they are about to open; the title, folder and
  // filter that the operation asked for can be read from shown afterwards.
  testing::FakeShellContext shell;
  // Must be called before an operation that should reach a dialog. DialogsWithoutAWindow depends
  // on the fixture not doing this by itself.
  void withShell() { app.useContextForTesting(&shell); }
};

// Null customColors is deliberate: the tests below match the end of the saved text, where that
// member is written last in the settings.
const Json kSettings = {{"defaultFont", "serif"}, {"skin", "formal"}, {"customColors", nullptr}};

// The id lives in the document itself: a save reads what is at the path, takes over its fileId if
// it can decode one, and otherwise draws a new one. The two folders do not exist yet, so the first
// save also has to create them.
TEST_F(DocumentOperationsTest, SaveKeepsTheIdOfTheDocumentAtThePath) {
  const std::string path = (root() / "deep" / "er" / "note.mathloom").string();
  const auto first = ok("SaveFile", {path, Json::array(), kSettings})["fileId"].get<std::string>();
  const auto second = ok("SaveFile", {path, Json::parse(R"([{"b": 1, "a": "<x>"}])"), kSettings})["fileId"];
  EXPECT_EQ(second, first);
  EXPECT_EQ(first.size(), 36u);
  const std::string text = readText(path);
  EXPECT_TRUE(text.starts_with("{\n  \"blocks\": [\n    {\n      \"a\": \"\\u003cx\\u003e\",\n      \"b\": 1\n    }\n  ],\n"
                               "  \"fileId\": \"" + first + "\",\n  \"savedAt\": \""))
      << text;
  // The outer members are sorted by name, which puts version at the end, but the settings keep
  // their record order, with customColors after skin.
  EXPECT_TRUE(text.ends_with("\"customColors\": null\n  },\n  \"version\": 1\n}")) << text;

  // Three contents that yield no id: text that is not JSON, a document refused as a whole because
  // 1.5 is no whole number, so that even its readable "kept?" is dropped, and an empty id, which
  // counts as missing.
  for (const char* previous : {"not a document", R"({"version": 1.5, "fileId": "kept?"})", R"({"fileId": ""})"}) {
    writeText(path, previous);
    const auto id = ok("SaveFile", {path, Json::array(), kSettings})["fileId"];
    EXPECT_NE(id, first) << previous;
    EXPECT_NE(id, "kept?") << previous;
  }
  // A lone fileId is enough for a document to decode, so this id is kept although every other
  // member is missing.
  writeText(path, R"({"fileId": "given-id"})");
  // Null blocks and settings are accepted, and the blocks are stored as null rather than turned
  // into an empty list.
  EXPECT_EQ(ok("SaveFile", {path, nullptr, nullptr})["fileId"], "given-id");
  EXPECT_EQ(decodeDocument(readText(path))->blocks, Json(nullptr));
}

// A preview is the block's content followed by <br>. Saving one note must leave the other card
// alone, and a save outside the library has no card to update.
TEST_F(DocumentOperationsTest, SaveUpdatesOnlyTheMatchingEntrysPreview) {
  const auto id = createFile("N");
  const auto other = createFile("O");
  ok("SaveFile", {libraryDocumentPath(id).string(), Json::parse(R"([{"content": "<p>hi</p>"}])"), kSettings});
  EXPECT_EQ(fileEntry(id)->preview, "<p>hi</p><br>");
  EXPECT_EQ(fileEntry(other)->preview, "");
  const std::string before = indexText();
  ok("SaveFile", {(root() / "elsewhere.mathloom").string(), Json::parse(R"([{"content": "<p>no</p>"}])"), kSettings});
  // Comparing the text, not the decoded entries, also catches an index that was rewritten with the
  // same meaning.
  EXPECT_EQ(indexText(), before);
}

// The answer goes out once the note is on disk; the card's preview follows,
// and a library call made after the answer waits for it.
TEST_F(DocumentOperationsTest, SaveAnswersBeforeThePreviewWhichLibraryCallsAfterItSee) {
  const auto id = createFile("N");
  const Json args = {libraryDocumentPath(id).string(), Json::parse(R"([{"content": "<p>new</p>"}])"), kSettings};
  std::thread reader;
  Json listed;
  // The callback runs between the two steps of a save. Inside it the document can already be read
  // back with the new blocks, while the card still has its old, empty preview.
  app.operations().callTextThen("SaveFile", args, [&](std::string answer) {
    EXPECT_EQ(Json::parse(answer)["success"], true) << answer;
    EXPECT_EQ(decodeDocument(readText(libraryDocumentPath(id)))->blocks, args[1]);
    EXPECT_EQ(fileEntry(id)->preview, "");  // not yet
    // The library call needs a thread of its own: made directly in the callback, it would wait for
    // a preview that cannot be written before the callback returns.
    reader = std::thread([&] { listed = call("GetLibrary"); });
    // Time for the library call to overtake the preview, were it free to.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  });
  // Joining needs the callback to have run before callTextThen returns, since joining a thread
  // that was not started throws. It also makes the write to listed visible here.
  reader.join();
  EXPECT_EQ(fileEntry(id)->preview, "<p>new</p><br>");
  ASSERT_EQ(listed["files"].size(), 1u) << listed.dump();
  // Had the library call not waited, it would have answered during the pause with the empty
  // preview seen in the callback.
  EXPECT_EQ(listed["files"][0]["preview"], "<p>new</p><br>");
}

TEST_F(DocumentOperationsTest, SaveRepairsALargePreviewAndTouchesNothingElseInTheIndex) {
  const auto id = createFile("N");
  const auto other = createFile("O");
  // An index from before previews left images out: the note's card carries one.
  Library lib = library();
  const std::string image = "<p><img src=\"data:image/png;base64," + std::string(200000, 'A') + "\"></p>";
  // The oversized preview is put into the index directly, because a save through the operation
  // would already replace the image with the placeholder.
  lib.findFile(id)->preview = image + "<br>";
  lib.findFile(other)->preview = "<p>other</p><br>";
  ASSERT_TRUE(saveLibrary(lib));
  const std::string before = indexText();

  // The nested braces build [{"content": image}]: the outer pair is the list, the next the object,
  // the innermost its one member. The content matches the stored card, so the image is the one
  // thing the save has to change in it.
  ok("SaveFile", {libraryDocumentPath(id).string(), Json::array({{{"content", image}}}), kSettings});
  const std::string placeholder = "<p>" + std::string(kPreviewImagePlaceholder) + "</p><br>";
  EXPECT_EQ(fileEntry(id)->preview, placeholder);
  EXPECT_EQ(fileEntry(other)->preview, "<p>other</p><br>");
  // Only the one value changed: the rest of the index is as it was, byte for byte.
  Library expected = decodeLibrary(before).value();
  expected.findFile(id)->preview = placeholder;
  // The expected text is the old index decoded, changed in one value and encoded again, so a
  // change to the other note, the order or the layout would show up here.
  EXPECT_EQ(indexText(), encodeLibrary(expected));
}

// A save may not rely on what an earlier save left behind. The same blocks are saved throughout,
// so a save that skipped its work because its own input had not changed would fail the later
// checks.
TEST_F(DocumentOperationsTest, RepeatedSavesNoticeWhatOthersChangedInBetween) {
  const auto id = createFile("N");
  const std::string path = libraryDocumentPath(id).string();
  const Json blocks = Json::parse(R"([{"content": "<p>same</p>"}])");
  ASSERT_EQ(ok("SaveFile", {path, blocks, kSettings})["fileId"], id);
  ASSERT_EQ(ok("SaveFile", {path, blocks, kSettings})["fileId"], id);

  // Another program puts back an older card: the next save of the same blocks restores it.
  Library lib = library();
  lib.findFile(id)->preview = "<p>older</p><br>";
  // Goes around the operations and straight to the index file, as another program would.
  ASSERT_TRUE(saveLibrary(lib));
  ASSERT_EQ(ok("SaveFile", {path, blocks, kSettings})["fileId"], id);
  EXPECT_EQ(fileEntry(id)->preview, "<p>same</p><br>");

  // And another document at the path: its id is the one kept.
  writeText(path, R"({"version": 1, "fileId": "from-elsewhere", "blocks": [], "settings": null, "savedAt": ""})");
  // The id comes from the file as it is now, not from the entry or from the saves before it, which
  // all answered the library id.
  EXPECT_EQ(ok("SaveFile", {path, blocks, kSettings})["fileId"], "from-elsewhere");
  EXPECT_EQ(decodeDocument(readText(path))->fileId, "from-elsewhere");
}

// No folder can be made where a regular file has the name, so the save fails before it has a place
// to write. The answer must carry a text that names the path, and the file in the way must keep
// its content.
TEST_F(DocumentOperationsTest, SaveFailuresAnswerTheSystemText) {
  writeText(root() / "blocker", "a file where a folder must be");
  const auto answer = call("SaveFile", {(root() / "blocker" / "n.mathloom").string(), Json::array(), kSettings});
  EXPECT_EQ(answer["success"], false);
  EXPECT_NE(answer["error"].get<std::string>().find("blocker"), std::string::npos);
  EXPECT_EQ(readText(root() / "blocker"), "a file where a folder must be");
}

// JSON null decodes as an empty document: version 0, null blocks and blank settings. It has no id,
// so opening draws one and writes the document back.
TEST_F(DocumentOperationsTest, OpenRepairsAMissingIdInRecordOrder) {
  const fs::path path = root() / "n.mathloom";
  writeText(path, "null");
  const auto answer = ok("OpenFile", {path.string()});
  const std::string id = answer["fileId"];
  EXPECT_EQ(answer["blocks"], Json(nullptr));
  EXPECT_EQ(answer["settings"], Json({{"defaultFont", ""}, {"skin", ""}, {"customColors", nullptr}}));
  // The repair writes version first and fileId second, unlike SaveFile, which sorts the outer
  // members by name. Code that compares document bytes has to expect both forms.
  const std::string text = readText(path);
  EXPECT_TRUE(text.starts_with("{\n  \"version\": 0,\n  \"fileId\": \"" + id + "\",\n  \"blocks\": null,\n"
                               "  \"settings\": {\n    \"defaultFont\": \"\",\n    \"skin\": \"\",\n"
                               "    \"customColors\": null\n  },\n  \"savedAt\": \""))
      << text;
  EXPECT_EQ(ok("OpenFile", {path.string()})["fileId"], id);  // repaired once, then kept

  // A version given as a string makes the document invalid. The repair must not run on it, or it
  // would replace content that could not be read.
  writeText(path, R"({"fileId": "x", "version": "1"})");
  EXPECT_EQ(call("OpenFile", {path.string()})["error"], "Invalid file format");
  EXPECT_EQ(readText(path), R"({"fileId": "x", "version": "1"})");
  EXPECT_EQ(call("OpenFile", {(root() / "none").string()})["success"], false);
}

// The id the repair draws is answered only once it is on disk: whichever
// call of the repair's write fails, the note still opens, without an id,
// and the file is left as it was.
TEST_F(DocumentOperationsTest, OpenAnswersOnlyAnIdItStored) {
#if !MATHLOOM_FAULT_INJECTION
  GTEST_SKIP() << "the fault plan is compiled into test builds only (MATHLOOM_TEST_HOOKS=ON)";
#else
  using platform::FileCall;
  const fs::path path = root() / "notes" / "legacy.mathloom";
  // A readable document without a fileId, so each open of it has to attempt the repair.
  const std::string legacy = R"({"version": 1, "blocks": [{"content": "<p>old</p>"}]})";
  const auto idOnDisk = [&] { return decodeDocument(readText(path)).value().fileId; };
  writeText(path, legacy);
  // Failing number 0 fails nothing, as calls are counted from 1. This run goes through undisturbed
  // and yields how often each kind of file call occurs.
  platform::planFileFault(FileCall::Open, 0);
  const Json clean = ok("OpenFile", {path.string()});
  const auto counts = platform::endFileFaultPlan();
  EXPECT_EQ(clean["fileId"], idOnDisk());

  int withoutId = 0;
  // Goes through every kind of call and, within it, every occurrence the undisturbed run counted.
  // If that run made two opens, for example, the open is failed once at the first and once at the
  // second.
  for (int kind = 0; kind < platform::kFileCallKinds; ++kind) {
    const auto failing = static_cast<FileCall>(kind);
    for (int nth = 1; nth <= counts.of(failing); ++nth) {
      SCOPED_TRACE("call kind " + std::to_string(kind) + " #" + std::to_string(nth));
      // An earlier round may have stored an id, after which the open would have nothing to repair.
      writeText(path, legacy);
      platform::planFileFault(failing, nth);
      const Json answer = call("OpenFile", {path.string()});
      // Ends the plan before the checks, whose own reads of the file should not run into the
      // planned failure.
      platform::endFileFaultPlan();
      if (!answer["success"]) {  // the note itself could not be read
        EXPECT_EQ(readText(path), legacy);
        continue;
      }
      EXPECT_EQ(answer["blocks"][0]["content"], "<p>old</p>");
      // An empty id and an untouched file belong together, as do an id and the same id on disk. An
      // answered id that was not stored would be a different one at the next open.
      if (answer["fileId"] == "") {
        ++withoutId;
        EXPECT_EQ(readText(path), legacy);
      } else {
        EXPECT_EQ(answer["fileId"], idOnDisk());
      }
    }
  }
  // The repair's open, write, fsync, close and rename each fail once.
  EXPECT_GE(withoutId, 5);

  // The next save stores an id, and later opens answer it.
  writeText(path, legacy);
  // The rename is what puts the new content at the path, so failing it loses the id although the
  // content had been written.
  platform::planFileFault(FileCall::Rename, 1);
  EXPECT_EQ(ok("OpenFile", {path.string()})["fileId"], "");
  platform::endFileFaultPlan();
  // The file still has no id, so this save draws one just as it would for a new path.
  const std::string saved = ok("SaveFile", {path.string(), Json::array(), kSettings})["fileId"];
  EXPECT_EQ(saved.size(), 36u);
  EXPECT_EQ(idOnDisk(), saved);
  EXPECT_EQ(ok("OpenFile", {path.string()})["fileId"], saved);
#endif
}

// The three operations answer a missing context differently: saving reports it, opening looks like
// a cancelled dialog, and importing looks as if no file had been chosen.
TEST_F(DocumentOperationsTest, DialogsWithoutAWindow) {
  EXPECT_EQ(call("PromptSaveDialog")["error"], "context is nil");
  EXPECT_EQ(call("PromptOpenDialog")["error"], "cancelled");
  EXPECT_EQ(call("ImportFile", {nullptr})["error"], "No file selected");
}

TEST_F(DocumentOperationsTest, SaveDialogEnsuresTheExtension) {
  withShell();
  // The extension is appended, not exchanged, unless the name already ends in exactly .mathloom.
  // Thus report.txt becomes report.txt.mathloom, and upper-case .MATHLOOM does not count. A dot in
  // a folder name has no effect, with either kind of separator.
  const struct {
    std::string chosen;
    std::string path;
  } cases[] = {
      {"/home/u/report.txt", "/home/u/report.txt.mathloom"},
      {"/home/u/report", "/home/u/report.mathloom"},
      {"/home/u/report.MATHLOOM", "/home/u/report.MATHLOOM.mathloom"},
      {"/home/u.v/report", "/home/u.v/report.mathloom"},
      {"C:\\u.v\\report", "C:\\u.v\\report.mathloom"},
      {"/home/u/report.mathloom", "/home/u/report.mathloom"},
  };
  for (const auto& c : cases) {
    shell.answers.push_back(c.chosen);
    EXPECT_EQ(ok("PromptSaveDialog")["path"], c.path) << c.chosen;
  }
  const auto& shown = shell.shown.back();
  EXPECT_EQ(shown.title, "Save As");
  EXPECT_EQ(shown.defaultFilename, "untitled.mathloom");
  EXPECT_EQ(shown.defaultDirectory, dataDir().string());
  EXPECT_EQ(shown.filter.displayName, "Mathloom Files");
  EXPECT_EQ(shown.filter.pattern, "*.mathloom");
  // The dialog starts in the data folder, so the folder has to exist by the time it is shown.
  EXPECT_TRUE(fs::is_directory(dataDir()));

  // The shell reports a cancelled dialog as an empty path, not as an error. A real error comes
  // back with its own text.
  shell.answers.push_back(std::string());
  EXPECT_EQ(call("PromptSaveDialog")["error"], "cancelled");
  shell.answers.push_back(std::unexpected<std::string>("portal failed"));
  EXPECT_EQ(call("PromptSaveDialog")["error"], "portal failed");
}

TEST_F(DocumentOperationsTest, OpenDialogAnswersTheChoice) {
  withShell();
  shell.answers.push_back("/x/y.mathloom");
  // The chosen path is answered as it stands; reading the file is left to OpenFile.
  EXPECT_EQ(ok("PromptOpenDialog")["path"], "/x/y.mathloom");
  EXPECT_EQ(shell.shown.back().title, "Open File");
  EXPECT_EQ(shell.shown.back().defaultDirectory, dataDir().string());
  EXPECT_FALSE(fs::exists(dataDir()));  // not created for the open dialog
  shell.answers.push_back(std::string());
  EXPECT_EQ(call("PromptOpenDialog")["error"], "cancelled");
  shell.answers.push_back(std::unexpected<std::string>("no portal"));
  EXPECT_EQ(call("PromptOpenDialog")["error"], "no portal");
}

// An import is a copy: the chosen file keeps its bytes, and the library gets a document under a
// freshly drawn id. Importing the same file twice therefore gives two notes.
TEST_F(DocumentOperationsTest, ImportCopiesIntoTheLibraryUnderANewId) {
  withShell();
  Preferences prefs;
  // The imported settings below have a font but no skin, so this default is expected to fill the
  // gap while the font stays "f".
  prefs.defaultSkin = "modern";
  ASSERT_TRUE(savePreferences(prefs));
  const fs::path chosen = root() / "notes.final.mathloom";
  // The fileId looks like a path on purpose. It must not take part in naming the copy, while
  // version, savedAt and the blocks' members are carried over as they are.
  const std::string original =
      R"({"fileId": "../../escape", "version": 7, "savedAt": "old", "blocks": [{"z": 1, "content": "<p>i</p>"}], "settings": {"defaultFont": "f"}})";
  writeText(chosen, original);
  shell.answers.push_back(chosen.string());
  shell.answers.push_back(chosen.string());
  const std::string id = ok("ImportFile", {"folder-1"})["fileId"];
  const std::string id2 = ok("ImportFile", {"folder-1"})["fileId"];
  EXPECT_NE(id, id2);
  EXPECT_EQ(shell.shown[0].title, "Import Mathloom File");
  EXPECT_EQ(shell.shown[0].defaultDirectory, "");
  EXPECT_EQ(readText(chosen), original);
  // Only the last extension is cut off, and the second import may have the same name, as imported
  // names are not numbered.
  EXPECT_EQ(fileEntry(id)->name, "notes.final");
  EXPECT_EQ(fileEntry(id2)->name, "notes.final");
  EXPECT_EQ(fileEntry(id)->folderId, "folder-1");
  EXPECT_EQ(fileEntry(id)->path, libraryDocumentPath(id).string());
  // Importing leaves the card empty although the document has content.
  EXPECT_EQ(fileEntry(id)->preview, "");
  const auto doc = decodeDocument(readText(libraryDocumentPath(id))).value();
  EXPECT_EQ(doc.fileId, id);
  EXPECT_EQ(doc.version, 7);
  EXPECT_EQ(doc.savedAt, "old");
  EXPECT_EQ(doc.settings.skin, "modern");
  EXPECT_EQ(doc.settings.defaultFont, "f");
  // The place that the id inside the file could have led to, had it been used to build the path.
  EXPECT_FALSE(fs::exists(root() / "escape.mathloom"));
}

TEST_F(DocumentOperationsTest, ImportNamesAndRefusals) {
  withShell();
  const struct {
    const char* base;
    const char* name;
  } names[] = {{"plain", "plain"}, {".hidden", ""}, {"a.b.c", "a.b"}};
  for (const auto& n : names) {
    writeText(root() / n.base, "{}");
    shell.answers.push_back((root() / n.base).string());
    const std::string id = ok("ImportFile", {nullptr})["fileId"];
    EXPECT_EQ(fileEntry(id)->name, n.name) << n.base;
  }
  const std::string before = indexText();
  // Blocks must be a list or null, so a number refuses the import before anything is stored.
  writeText(root() / "bad.mathloom", R"({"blocks": 3})");
  shell.answers.push_back((root() / "bad.mathloom").string());
  EXPECT_EQ(call("ImportFile", {nullptr})["error"], "Invalid .mathloom file");
  shell.answers.push_back(std::string());
  EXPECT_EQ(call("ImportFile", {nullptr})["error"], "No file selected");
  // Unlike PromptOpenDialog, importing does not pass the dialog's error text on.
  shell.answers.push_back(std::unexpected<std::string>("broken"));
  EXPECT_EQ(call("ImportFile", {nullptr})["error"], "No file selected");
  shell.answers.push_back((root() / "absent.mathloom").string());
  EXPECT_EQ(call("ImportFile", {nullptr})["success"], false);
  EXPECT_EQ(indexText(), before);
  // One document for each of the three accepted names. A file of any kind left by a refused import
  // would raise the count.
  std::size_t documents = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(libraryFilesDir())) ++documents;
  EXPECT_EQ(documents, 3u);
}

// Adds nothing to the fixture; the tests for cloud copies merely form a suite of their own.
class CloudRestoreTest : public DocumentOperationsTest {};

TEST_F(CloudRestoreTest, RestoresNewNotesWithUniqueNames) {
  createFile("Algebra");
  const auto blocks = Json::parse(R"([{"content": "<p>r</p>", "id": 2}])");
  // The arguments are name, folder, id, blocks and settings. The given id is kept, and the taken
  // name is numbered, so the copy becomes "Algebra (1)" and the next one "Algebra (2)".
  const auto first = ok("RestoreFromCloud", {"Algebra", nullptr, "cloud-1", blocks, nullptr});
  EXPECT_EQ(first["fileId"], "cloud-1");
  EXPECT_EQ(first["path"], libraryDocumentPath("cloud-1").string());
  // The member is left out for a new note, so callers should test for its presence rather than for
  // false.
  EXPECT_FALSE(first.contains("updated"));
  ok("RestoreFromCloud", {"Algebra", nullptr, "cloud-2", blocks, nullptr});
  ok("RestoreFromCloud", {"", nullptr, "cloud-3", blocks, nullptr});
  EXPECT_EQ(fileEntry("cloud-1")->name, "Algebra (1)");
  EXPECT_EQ(fileEntry("cloud-2")->name, "Algebra (2)");
  EXPECT_EQ(fileEntry("cloud-3")->name, "Untitled");
  EXPECT_EQ(fileEntry("cloud-1")->preview, "<p>r</p><br>");

  const std::string text = readText(libraryDocumentPath("cloud-1"));
  const auto doc = decodeDocument(text).value();
  EXPECT_EQ(doc.settings, DocumentSettings{});
  // The document and its entry carry the same time stamp.
  EXPECT_EQ(doc.savedAt, fileEntry("cloud-1")->addedAt);
  EXPECT_TRUE(text.starts_with("{\n  \"blocks\": [\n    {\n      \"content\""));
  EXPECT_TRUE(text.ends_with("\"customColors\": null\n  },\n  \"version\": 1\n}"));
}

// For an id already in the library, the name, blocks, settings and preview are replaced, while the
// folder and the two times stay as they were.
TEST_F(CloudRestoreTest, RestoringAKnownIdUpdatesItInPlace) {
  const auto folder = createFolder("Sub");
  ok("RestoreFromCloud", {"Old", folder, "n1", Json::array(), nullptr});
  Library lib = library();
  lib.files[0].lastOpenedAt = "opened";
  // Gives the entry a value that the restore itself would not produce, so losing it would be
  // noticed.
  ASSERT_TRUE(saveLibrary(lib));
  const auto before = *fileEntry("n1");
  const auto answer =
      ok("RestoreFromCloud", {"New", nullptr, "n1", Json::parse(R"([{"content": "<b>n</b>"}])"), Json{{"skin", "x"}}});
  EXPECT_EQ(answer["updated"], true);
  const auto after = *fileEntry("n1");
  EXPECT_EQ(after.name, "New");
  // The restore passed a null folder, which for a known note does not mean moving it to the top
  // level.
  EXPECT_EQ(after.folderId, folder);
  EXPECT_EQ(after.addedAt, before.addedAt);
  EXPECT_EQ(after.lastOpenedAt, "opened");
  EXPECT_EQ(after.preview, "<b>n</b><br>");
  EXPECT_EQ(library().files.size(), 1u);
  EXPECT_EQ(decodeDocument(readText(libraryDocumentPath("n1")))->settings.skin, "x");
  // A conflict copy lands in the given folder with its own name.
  ok("RestoreFromCloud", {"New (conflict)", folder, "n2", Json::array(), nullptr});
  EXPECT_EQ(fileEntry("n2")->folderId, folder);
}

// The id becomes part of a file name, so it is checked before any write: after five refusals not
// even an index exists. The empty id is refused too, as it names no document.
TEST_F(CloudRestoreTest, IdsThatWouldLeaveTheFilesFolderAreRefused) {
  for (const char* id : {"../../x", "../library", "a/b", "", ".."}) {
    const auto answer = call("RestoreFromCloud", {"n", nullptr, id, Json::array(), nullptr});
    EXPECT_EQ(answer["error"], "Invalid file id") << id;
  }
  EXPECT_FALSE(fs::exists(libraryIndexPath()));
  EXPECT_FALSE(fs::exists(root() / "x.mathloom"));
  EXPECT_FALSE(fs::exists(data() / "library.mathloom"));
}

TEST_F(CloudRestoreTest, RestoreWriteFailureLeavesTheLibraryUnchanged) {
  createFile("N");
  const std::string before = indexText();
  // Writing a file below the document's path turns that path into a folder that is not empty,
  // which a file cannot replace.
  writeText(libraryDocumentPath("blocked") / "x", "");  // a folder where the document must go
  const auto answer = call("RestoreFromCloud", {"n", nullptr, "blocked", Json::array(), nullptr});
  EXPECT_EQ(answer["success"], false);
  // The answer must give the actual reason instead of the general text.
  EXPECT_NE(answer["error"], "internal error");
  // A note whose document could not be stored must not be listed, or its card would lead nowhere.
  EXPECT_EQ(indexText(), before);
}

TEST_F(CloudRestoreTest, ApplyRemoteFolderAddsOrReplaces) {
  ok("ApplyRemoteFolder", {"r1", "Remote", nullptr, "2026-05-01T00:00:00Z"});
  ok("ApplyRemoteFolder", {"r2", "Child", "r1", ""});
  auto lib = library();
  ASSERT_EQ(lib.folders.size(), 2u);
  EXPECT_EQ(lib.folders[1].parentId, "r1");
  // An empty time is left out of the index altogether, as it was given for r2.
  EXPECT_FALSE(indexText().contains("\"updatedAt\": \"\""));
  // The stored time is 2026 and this one 2020, yet the folder is replaced: the times are stored,
  // not compared. It also keeps its position in the list.
  ok("ApplyRemoteFolder", {"r1", "Renamed", "r2", "2020-01-01T00:00:00Z"});
  lib = library();
  ASSERT_EQ(lib.folders.size(), 2u);
  EXPECT_EQ(lib.folders[0], (LibraryFolder{.id = "r1", .name = "Renamed", .parentId = "r2", .updatedAt = "2020-01-01T00:00:00Z"}));
}

}  // namespace
}  // namespace mathloom
