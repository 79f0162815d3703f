// Writes that fail leave the previous files whole and answer an error. The
// failures used here stop root as well: a file where a folder must be, and a
// file system that is full.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <fstream>

#include "store/document.h"
#include "store/preferences.h"
#include "store_test_support.h"

namespace mathloom {
namespace {

using Json = nlohmann::json;
using testing::readText;
using testing::writeText;

class StoreFaultTest : public testing::StoreTest {
 protected:
  void TearDown() override {
    if (mounted_) ::umount2(data().c_str(), MNT_DETACH);
    StoreTest::TearDown();
  }

  // Mounts a small file system as the data folder; false when this process may not.
  bool mountSmallDataFolder() {
    fs::create_directories(data());
    if (::geteuid() != 0) return false;
    mounted_ = ::mount("tmpfs", data().c_str(), "tmpfs", 0, "size=512k") == 0;
    return mounted_;
  }

  // Writes until the file system refuses another byte.
  void fillUp() {
    std::ofstream filler(data() / "filler", std::ios::binary);
    const std::string chunk(4096, 'f');
    while (filler.write(chunk.data(), static_cast<std::streamsize>(chunk.size())) && filler.flush()) {
    }
  }
  void makeRoom() { fs::remove(data() / "filler"); }

  std::vector<std::string> filesFolderNames() const {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(libraryFilesDir(), ec), end; !ec && it != end; it.increment(ec))
      names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  bool mounted_ = false;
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
  for (const auto& [name, args] : std::vector<std::pair<const char*, Json>>{
           {"CreateFile", {"New", nullptr}},
           {"CopyFile", {id, nullptr}},
           {"CreateFolder", {"F", nullptr}},
           {"RenameFile", {id, std::string(64 * 1024, 'r')}},
           {"DeleteFile", {id}},
           {"RestoreFromCloud", {"R", nullptr, "cloud", bigBlocks, nullptr}},
       }) {
    const auto answer = call(name, args);
    EXPECT_EQ(answer["success"], false) << name;
    EXPECT_NE(answer["error"].get<std::string>().find("no space left"), std::string::npos) << name << answer.dump();
  }
  call("AddColorToHistory", {std::string(64 * 1024, 'c')});

  EXPECT_EQ(readText(notePath), note);
  EXPECT_EQ(indexText(), index);
  EXPECT_EQ(readText(preferencesPath()), prefs);
  EXPECT_EQ(filesFolderNames(), namesBefore);  // no stray documents or temporary files

  makeRoom();
  ok("SaveFile", {notePath, bigBlocks, Json::object()});
  ok("RenameFile", {id, "Renamed"});
  EXPECT_EQ(fileEntry(id)->name, "Renamed");
  EXPECT_EQ(decodeDocument(readText(notePath))->blocks, bigBlocks);
}

}  // namespace
}  // namespace mathloom
