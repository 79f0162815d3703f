// Several processes change one library at once through the real
// executable's `call` command, as a second instance or a script would: every
// change must land exactly once, and no document may lose its entry.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>

#include "store/document.h"
#include "store_test_support.h"

namespace mathloom {
namespace {

using Json = nlohmann::json;

// Together these give 320 calls. The number of operations must stay a multiple of 8, the length of
// the cycle below, because the totals checked at the end count one kept note and one deleted note
// per full round.
constexpr int kProcesses = 8;
constexpr int kOperations = 40;

// Runs one operation in a process of its own; null when it did not answer.
Json callMathloom(const std::string& name, const Json& args) {
  std::string quoted = args.dump();
  // The JSON is passed inside single quotes, so a quote in it must close, escape and reopen them:
  // it's becomes it'\''s. The replacement is four characters long, and stepping over it keeps the
  // search from finding its own quotes again.
  for (std::size_t at = 0; (at = quoted.find('\'', at)) != std::string::npos; at += 4) quoted.replace(at, 1, "'\\''");
  const std::string command = std::string(MATHLOOM_EXECUTABLE) + " call " + name + " '" + quoted + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return nullptr;
  std::string out;
  std::array<char, 4096> buf{};
  while (std::size_t n = fread(buf.data(), 1, buf.size(), pipe)) out.append(buf.data(), n);
  // A non-zero exit status counts as no answer, even if something was printed.
  if (pclose(pipe) != 0) return nullptr;
  // Exceptions are switched off, so output that is not JSON gives a discarded value instead of
  // throwing.
  return Json::parse(out, nullptr, false);
}

// What one process leaves behind: its notes (id -> name, folder), its
// folders (id -> name) and the notes it deleted.
struct Outcome {
  // The second string is the id of the folder, empty for a note at the top level.
  std::map<std::string, std::pair<std::string, std::string>> notes;
  std::map<std::string, std::string> folders;
  std::set<std::string> deleted;
};

// Mixed operations of process `p`; answers false on the first failure.
bool runMixedOperations(int p, Outcome& out) {
  // The process number makes names distinct between processes, as in "p3-17". They contain no
  // spaces, which the word by word reading of the outcome files depends on.
  const std::string tag = "p" + std::to_string(p);
  std::string lastNote, lastFolder, doomed;
  for (int i = 0; i < kOperations; ++i) {
    const std::string name = tag + "-" + std::to_string(i);
    Json answer;
    // One round makes a note and a folder, renames the note, moves it into the folder, makes a
    // second note, deletes that one, adds a colour and renames the folder. The order matters,
    // since later steps use the ids that earlier ones left behind.
    switch (i % 8) {
      case 0:
      case 4:
        answer = callMathloom("CreateFile", {name, nullptr});
        if (!answer.value("success", false)) return false;
        (i % 8 == 0 ? lastNote : doomed) = answer["fileId"];
        out.notes[answer["fileId"]] = {name, ""};
        break;
      case 1:
        answer = callMathloom("CreateFolder", {name, nullptr});
        if (!answer.value("success", false)) return false;
        lastFolder = answer["folderId"];
        out.folders[lastFolder] = name;
        break;
      case 2:
        answer = callMathloom("RenameFile", {lastNote, name});
        out.notes[lastNote].first = name;
        break;
      case 3:
        answer = callMathloom("RelocateFile", {lastNote, lastFolder});
        out.notes[lastNote].second = lastFolder;
        break;
      case 5:
        answer = callMathloom("DeleteFile", {doomed});
        out.notes.erase(doomed);
        out.deleted.insert(doomed);
        break;
      // Colours are not part of the recorded outcome, so this step only has to succeed while the
      // library is being changed.
      case 6: answer = callMathloom("AddColorToHistory", {"#" + name}); break;
      case 7:
        answer = callMathloom("RenameFolder", {lastFolder, name});
        out.folders[lastFolder] = name;
        break;
    }
    if (!answer.value("success", false)) return false;
  }
  return true;
}

class MultiProcessTest : public testing::StoreTest {};

TEST_F(MultiProcessTest, ChangesFromSeveralProcessesAllLand) {
  createFile("before");  // the index and data folder exist from the start
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      Outcome out;
      const bool ok = runMixedOperations(p, out);
      // A forked child has its own memory, so it hands its outcome to the parent through a file
      // named after its number.
      std::ofstream file(root() / ("outcome-" + std::to_string(p)));
      // A top level note gets "-" as its folder. An empty field would vanish when read with >>,
      // and the next line's first word would be taken for the folder.
      for (const auto& [id, note] : out.notes) file << "note " << id << " " << note.first << " " << (note.second.empty() ? "-" : note.second) << "\n";
      for (const auto& [id, name] : out.folders) file << "folder " << id << " " << name << "\n";
      for (const auto& id : out.deleted) file << "deleted " << id << "\n";
      // The file must be closed by hand, because _exit runs no destructors and buffered text would
      // be lost.
      file.close();
      // Leaving with _exit keeps the child from running the fixture's teardown or the remaining
      // tests, which belong to the parent.
      _exit(ok ? 0 : 1);
    }
    children.push_back(child);
  }
  for (const pid_t child : children) {
    int status = 0;
    // All children must have ended before the outcome files are read, otherwise a file could still
    // be incomplete.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a process saw a failure answer";
  }

  std::map<std::string, std::pair<std::string, std::string>> notes;
  std::map<std::string, std::string> folders;
  std::set<std::string> deleted;
  for (int p = 0; p < kProcesses; ++p) {
    std::ifstream file(root() / ("outcome-" + std::to_string(p)));
    for (std::string kind, id; file >> kind >> id;) {
      std::string name, folder;
      if (kind == "note") {
        file >> name >> folder;
        notes[id] = {name, folder == "-" ? "" : folder};
      } else if (kind == "folder") {
        file >> name;
        folders[id] = name;
      } else {
        deleted.insert(id);
      }
    }
  }
  // With 8 processes and 40 operations this is 40 notes, five from each process. An id handed out
  // twice would collapse into one map key and make the count too small.
  ASSERT_EQ(notes.size(), static_cast<std::size_t>(kProcesses * kOperations / 8));
  ASSERT_EQ(deleted.size(), static_cast<std::size_t>(kProcesses * kOperations / 8));

  const Library lib = library();
  std::map<std::string, int> seen;
  for (const auto& f : lib.files) {
    if (f.name == "before") continue;
    // Entries are counted rather than just marked, so the check after the loop catches a note
    // listed twice as well as one that was lost.
    ++seen[f.id];
    EXPECT_FALSE(deleted.contains(f.id)) << "a deleted note came back: " << f.name;
    const auto expected = notes.find(f.id);
    // This has to be an ASSERT, since the iterator is dereferenced right after it.
    ASSERT_NE(expected, notes.end()) << "an entry nobody made: " << f.name;
    EXPECT_EQ(f.name, expected->second.first);
    EXPECT_EQ(f.folderId.value_or(""), expected->second.second) << f.name;
    const auto doc = decodeDocument(testing::readText(f.path));
    ASSERT_TRUE(doc) << "the document of " << f.name << " is missing or damaged";
    EXPECT_EQ(doc->fileId, f.id);
  }
  // A note without an entry reads as zero here, because looking up an absent id in the map creates
  // it with that value.
  for (const auto& [id, note] : notes) EXPECT_EQ(seen[id], 1) << "note " << note.first;
  std::map<std::string, int> seenFolders;
  for (const auto& f : lib.folders) {
    ++seenFolders[f.id];
    EXPECT_EQ(f.name, folders[f.id]);
  }
  EXPECT_EQ(lib.folders.size(), folders.size());
  for (const auto& [id, name] : folders) EXPECT_EQ(seenFolders[id], 1) << "folder " << name;

  // No document without an entry.
  std::set<std::string> named;
  // The note made before the fork is included on purpose, as its document lies in the same folder
  // and would otherwise be reported as an orphan.
  for (const auto& f : lib.files) named.insert(fs::path(f.path).filename().string());
  for (const auto& entry : fs::directory_iterator(libraryFilesDir()))
    EXPECT_TRUE(named.contains(entry.path().filename().string())) << "orphan " << entry.path();
}

}  // namespace
}  // namespace mathloom
