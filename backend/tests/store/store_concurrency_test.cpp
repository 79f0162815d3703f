// Library operations from several threads at once never lose or repeat an entry.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <thread>

#include "store_test_support.h"

namespace mathloom {
namespace {

using Json = nlohmann::json;

// Six threads create, rename, save, list, copy, delete and open notes through one shared app, all
// inside the same parent folder, and the resulting library is then compared with the ids the
// threads were given. Each thread records its results in its own slots, so the test needs no lock
// of its own. Counting starts only after every thread is joined, when the index no longer changes.
class StoreConcurrencyTest : public testing::StoreTest {};

TEST_F(StoreConcurrencyTest, EveryCreatedEntryIsPresentExactlyOnce) {
  constexpr int kThreads = 6;
  constexpr int kRounds = 12;
  const std::string shared = createFolder("Shared");
  // Sized before the threads start and never resized, since growing an outer vector would move the
  // slots that other threads are writing to.
  std::vector<std::vector<std::string>> notes(kThreads), folders(kThreads);
  std::vector<int> failures(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int r = 0; r < kRounds; ++r) {
        const auto note = app.call("CreateFile", Json{"note", shared});
        const auto folder = app.call("CreateFolder", Json{"folder", shared});
        if (!note.value("success", false) || !folder.value("success", false)) {
          ++failures[static_cast<std::size_t>(t)];
          continue;
        }
        const std::string noteId = note["fileId"];
        notes[static_cast<std::size_t>(t)].push_back(noteId);
        folders[static_cast<std::size_t>(t)].push_back(folder["folderId"]);
        // Changes and reads that interleave with the others' creations.
        app.call("RenameFile", Json{noteId, "note " + std::to_string(t) + "-" + std::to_string(r)});
        app.call("SaveFile", Json{libraryDocumentPath(noteId).string(), Json::array({{{"content", "<p>x</p>"}}}),
                                  Json::object()});
        app.call("GetLibrary", Json::array());
        // Rounds 0, 3, 6 and 9 copy and delete, which makes 24 copies over the 6 threads; a copy
        // left behind would push the file count above 72.
        if (r % 3 == 0) {
          const auto copy = app.call("CopyFile", Json{noteId, nullptr});
          app.call("DeleteFile", Json{copy.value("fileId", "")});
        }
        app.call("OpenFileFromLibrary", Json{noteId});
      }
    });
  }
  for (auto& t : threads) t.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(failures[static_cast<std::size_t>(t)], 0);

  const Library lib = library();
  std::map<std::string, int> fileCount, folderCount;
  for (const auto& f : lib.files) ++fileCount[f.id];
  for (const auto& f : lib.folders) ++folderCount[f.id];
  EXPECT_EQ(lib.files.size(), static_cast<std::size_t>(kThreads * kRounds));
  // The 72 created folders and their shared parent make 73.
  EXPECT_EQ(lib.folders.size(), static_cast<std::size_t>(kThreads * kRounds + 1));
  for (int t = 0; t < kThreads; ++t) {
    for (int r = 0; r < kRounds; ++r) {
      const auto& id = notes[static_cast<std::size_t>(t)][static_cast<std::size_t>(r)];
      // operator[] gives 0 for an id the index lacks, so a lost entry shows as 0 and a repeated
      // one as 2.
      EXPECT_EQ(fileCount[id], 1) << id;
      EXPECT_EQ(folderCount[folders[static_cast<std::size_t>(t)][static_cast<std::size_t>(r)]], 1);
      const LibraryFile* entry = fileEntry(id);
      ASSERT_NE(entry, nullptr);
      EXPECT_EQ(entry->name, "note " + std::to_string(t) + "-" + std::to_string(r));
      EXPECT_EQ(entry->preview, "<p>x</p><br>");
      EXPECT_FALSE(entry->lastOpenedAt.empty());
    }
  }
  // Names were made unique under the lock: no two siblings share one.
  std::set<std::string> folderNames;
  for (const auto& f : lib.folders) {
    if (f.parentId != shared) continue;
    EXPECT_TRUE(folderNames.insert(f.name).second) << f.name;
  }
}

}  // namespace
}  // namespace mathloom
