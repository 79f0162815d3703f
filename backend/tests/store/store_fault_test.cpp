// Writes that fail leave the previous files whole and answer an error. The
// failures used here stop root as well: a file where a folder must be, and a
// file system that is full.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <fstream>

#include "kernel/operation_args.h"
#include "store/document.h"
#include "store/preferences.h"
#include "store_test_support.h"

namespace mathloom {
namespace {

using Json = nlohmann::json;
using testing::readText;
using testing::writeText;

// Each test records the stored texts, makes writing impossible, runs operations that must answer
// failure, and then compares the files with the recorded texts. One test puts a plain file in the
// place of the documents folder; the others mount small file systems and fill them. The mounts
// have to come before any content is created, because a mount hides what the folder held. The two
// flags carry the state of the mounts over to TearDown, which undoes them.
class StoreFaultTest : public testing::StoreTest {
 protected:
  void TearDown() override {
    // The documents folder lies inside the data folder, so its mount is detached first. A flag is
    // true only after a successful mount, so a skipped test detaches nothing.
    if (filesMounted_) ::umount2(libraryFilesDir().c_str(), MNT_DETACH);
    if (mounted_) ::umount2(data().c_str(), MNT_DETACH);
    StoreTest::TearDown();
  }

  // Mounts a small file system as the data folder; false when this process may not.
  bool mountSmallDataFolder() {
    fs::create_directories(data());
    if (::geteuid() != 0) return false;
    // Even root can be refused, for example in a container without the right to mount; the result
    // is then false and the caller skips the test.
    mounted_ = ::mount("tmpfs", data().c_str(), "tmpfs", 0, "size=512k") == 0;
    return mounted_;
  }

  // A roomy file system of its own for the documents, so only the index runs out of space.
  bool mountRoomyFilesFolder() {
    // Call this after mountSmallDataFolder: a folder made earlier would be hidden beneath that
    // mount.
    fs::create_directories(libraryFilesDir());
    filesMounted_ = ::mount("tmpfs", libraryFilesDir().c_str(), "tmpfs", 0, "size=4m") == 0;
    return filesMounted_;
  }

  // Writes until the file system refuses another byte.
  void fillUp() {
    std::ofstream filler(data() / "filler", std::ios::binary);
    const std::string chunk(4096, 'f');
    // The flush hands each 4 KiB chunk to the file system at once, so a full disk ends the loop
    // instead of going unnoticed in the stream's buffer. With 512 KiB that takes at most 128
    // chunks.
    while (filler.write(chunk.data(), static_cast<std::streamsize>(chunk.size())) && filler.flush()) {
    }
  }
  void makeRoom() { fs::remove(data() / "filler"); }

  std::vector<std::string> filesFolderNames() const {
    std::vector<std::string> names;
    std::error_code ec;
    // A missing folder sets ec and gives an empty list instead of throwing.
    for (fs::directory_iterator it(libraryFilesDir(), ec), end; !ec && it != end; it.increment(ec))
      names.push_back(it->path().filename().string());
    // Directory order is unspecified, so two listings can be compared only once sorted.
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  bool mounted_ = false;
  bool filesMounted_ = false;
};

TEST_F(StoreFaultTest, AFileWhereTheFilesFolderMustBe) {
  const auto folder = createFolder("F");
  writeText(libraryFilesDir(), "not a folder");
  const std::string before = indexText();
  for (const auto& [name, args] : std::vector<std::pair<const char*, Json>>{
           {"CreateFile", {"N", nullptr}},
           {"RestoreFromCloud", {"N", nullptr, "cloud-id", Json::array(), nullptr}},
       }) {
    const auto answer = call(name, args);
    EXPECT_EQ(answer["success"], false) << name;
    EXPECT_NE(answer["error"], "internal error") << name;
    EXPECT_FALSE(answer["error"].get<std::string>().empty()) << name;
  }
  // The index must not gain an entry for a note whose document could not be written.
  EXPECT_EQ(indexText(), before);
  EXPECT_EQ(readText(libraryFilesDir()), "not a folder");
  EXPECT_EQ(library().folders[0].id, folder);
}

TEST_F(StoreFaultTest, AFullFileSystemKeepsEveryPreviousFile) {
  if (!mountSmallDataFolder()) GTEST_SKIP() << "needs root to mount a small file system";
  const auto id = createFile("N");
  const std::string notePath = libraryDocumentPath(id).string();
  ok("SaveFile", {notePath, Json::parse(R"([{"content": "<p>kept</p>"}])"), Json::object()});
  ok("AddColorToHistory", {"#123"});
  const std::string note = readText(notePath);
  const std::string index = indexText();
  const std::string prefs = readText(preferencesPath());
  const auto namesBefore = filesFolderNames();

  fillUp();
  const Json bigBlocks = Json::array({{{"content", "<p>" + std::string(64 * 1024, 'x') + "</p>"}}});
  const auto saved = call("SaveFile", {notePath, bigBlocks, Json::object()});
  EXPECT_EQ(saved["success"], false);
  EXPECT_NE(saved["error"].get<std::string>().find("no space left"), std::string::npos) << saved.dump();
  // Even the delete has to fail, since taking an entry out still means writing the index again.
  for (const auto& [name, args] : std::vector<std::pair<const char*, Json>>{
           {"CreateFile", {"New", nullptr}},
           {"CopyFile", {id, nullptr}},
           {"CreateFolder", {"F", nullptr}},
           {"RenameFile", {id, std::string(kMaxNameBytes, 'r')}},
           {"DeleteFile", {id}},
           {"RestoreFromCloud", {"R", nullptr, "cloud", bigBlocks, nullptr}},
       }) {
    const auto answer = call(name, args);
    EXPECT_EQ(answer["success"], false) << name;
    EXPECT_NE(answer["error"].get<std::string>().find("no space left"), std::string::npos) << name << answer.dump();
  }
  // The answer is left unchecked here; what counts is that the preferences file compared below
  // keeps its old text.
  call("AddColorToHistory", {std::string(64 * 1024, 'c')});

  EXPECT_EQ(readText(notePath), note);
  EXPECT_EQ(indexText(), index);
  EXPECT_EQ(readText(preferencesPath()), prefs);
  EXPECT_EQ(filesFolderNames(), namesBefore);  // no stray documents or temporary files

  makeRoom();
  // The save refused above now succeeds, which shows that the failed attempts left nothing that
  // blocks later ones.
  ok("SaveFile", {notePath, bigBlocks, Json::object()});
  ok("RenameFile", {id, "Renamed"});
  EXPECT_EQ(fileEntry(id)->name, "Renamed");
  EXPECT_EQ(decodeDocument(readText(notePath))->blocks, bigBlocks);
}

TEST_F(StoreFaultTest, ARestoreWhoseIndexCannotBeSavedLeavesTheDocumentsAsTheyWere) {
  if (!mountSmallDataFolder() || !mountRoomyFilesFolder()) GTEST_SKIP() << "needs root to mount small file systems";
  const Json firstBlocks = Json::parse(R"([{"content": "<p>first</p>"}])");
  ok("RestoreFromCloud", {"Cloud note", nullptr, "cloud", firstBlocks, nullptr});
  const std::string document = readText(libraryDocumentPath("cloud"));
  const std::string index = indexText();
  const auto namesBefore = filesFolderNames();

  // The filler goes to the data folder's own mount and leaves the 4 MiB one free, so a document
  // can still be written while the index cannot.
  fillUp();
  const Json newerBlocks = Json::parse(R"([{"content": "<p>newer</p>"}])");
  // The first id already has a document, which must end up with its first blocks; the second has
  // none, so no document may remain for it.
  for (const char* id : {"cloud", "another"}) {
    const auto answer = call("RestoreFromCloud", {"Cloud note", nullptr, id, newerBlocks, nullptr});
    EXPECT_EQ(answer["success"], false) << id;
    EXPECT_NE(answer["error"].get<std::string>().find("no space left"), std::string::npos) << id << answer.dump();
  }
  EXPECT_EQ(readText(libraryDocumentPath("cloud")), document);
  EXPECT_EQ(indexText(), index);
  EXPECT_EQ(filesFolderNames(), namesBefore);
}

}  // namespace
}  // namespace mathloom
