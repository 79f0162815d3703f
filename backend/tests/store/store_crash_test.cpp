// A child process saves a growing note, creates and renames notes and changes
// the preferences in a fixed sequence while this process kills it at random
// moments. After every kill each file must hold either its content before the
// interrupted step or its content after it. MATHLOOM_CRASH_KILLS sets the
// number of kills (200 by default; a soak run takes thousands).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include "core/json_reader.h"
#include "store/document.h"
#include "store/preferences.h"
#include "store_test_support.h"

namespace mathloom {
namespace {

using Json = nlohmann::json;
using testing::readText;

int killCount() {
  const char* env = std::getenv("MATHLOOM_CRASH_KILLS");
  const int n = env ? std::atoi(env) : 0;
  return n > 0 ? n : 200;
}

// Reads acknowledgement lines from the child until `lines` more have come
// or the pipe closes.
void readAcks(int fd, std::string& acks, int lines) {
  char buf[4096];
  int seen = 0;
  while (seen < lines) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) return;
    acks.append(buf, static_cast<std::size_t>(n));
    seen += static_cast<int>(std::count(buf, buf + n, '\n'));
  }
}

enum class Step { Save, Create, Rename, Color };
Step stepKind(int j) { return static_cast<Step>(j % 4); }

Json blocksAfter(int saves) {
  Json blocks = Json::array();
  for (int i = 0; i < saves; ++i)
    blocks.push_back({{"id", i}, {"content", "<p>" + std::string(1000, static_cast<char>('a' + i % 26)) + "</p>"}});
  return blocks;
}

int savesAfter(int k) { return k / 4; }  // steps 4, 8, ... are saves

// The content every file should have after steps 1..k.
struct Model {
  int k;
  const std::map<int, std::string>& createdIds;  // create step -> note id
  std::string mainId;

  Json blocks() const { return blocksAfter(savesAfter(k)); }

  std::vector<std::string> colors() const {
    std::vector<std::string> history;
    for (int j = 3; j <= k; j += 4) history = withColorFirst(history, "#" + std::to_string(j));
    return history;
  }

  // Entries as (id, name, preview); an id "?" stands for a note whose id
  // the child had no chance to tell.
  std::vector<std::tuple<std::string, std::string, std::string>> entries() const {
    std::vector<std::tuple<std::string, std::string, std::string>> out;
    out.emplace_back(mainId, "main", buildPreview(blocks()));
    for (int j = 1; j <= k; j += 4) {
      const auto it = createdIds.find(j);
      out.emplace_back(it == createdIds.end() ? "?" : it->second,
                       (j + 1 <= k ? "r" + std::to_string(j + 1) : "n" + std::to_string(j)), "");
    }
    return out;
  }
};

bool indexMatches(const Library& lib, const Model& m) {
  const auto expected = m.entries();
  if (!lib.folders.empty() || lib.files.size() != expected.size()) return false;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto& [id, name, preview] = expected[i];
    const auto& f = lib.files[i];
    if ((id != "?" && f.id != id) || f.name != name || f.preview != preview || f.folderId ||
        f.path != libraryDocumentPath(f.id).string() || !f.lastOpenedAt.empty())
      return false;
  }
  return true;
}

[[noreturn]] void runChild(int fromStep, std::map<int, std::string> createdIds, const std::string& notePath, int ackFd) {
  App app;
  for (int j = fromStep; j < fromStep + 100000; ++j) {
    std::string id = "-";
    Json answer;
    switch (stepKind(j)) {
      case Step::Save: answer = app.call("SaveFile", Json{notePath, blocksAfter(savesAfter(j)), Json::object()}); break;
      case Step::Create:
        answer = app.call("CreateFile", Json{"n" + std::to_string(j), nullptr});
        id = answer.value("fileId", "-");
        createdIds[j] = id;
        break;
      case Step::Rename: answer = app.call("RenameFile", Json{createdIds[j - 1], "r" + std::to_string(j)}); break;
      case Step::Color: answer = app.call("AddColorToHistory", Json{"#" + std::to_string(j)}); break;
    }
    if (!answer.value("success", false)) _exit(3);
    const std::string line = std::to_string(j) + " " + id + "\n";
    if (::write(ackFd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(4);
  }
  _exit(0);
}

class StoreCrashTest : public testing::StoreTest {};

TEST_F(StoreCrashTest, EveryFileIsWholeAfterEveryKill) {
  const std::string mainId = createFile("main");
  const std::string notePath = libraryDocumentPath(mainId).string();
  std::map<int, std::string> createdIds;
  int acked = 0;  // steps known to be complete
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> delayUs(0, 20000);
  // Before the random delay each trial waits for 0 to 2 steps to complete,
  // so the sequence moves on however slowly the machine runs.
  std::uniform_int_distribution<int> stepsFirst(0, 2);
  const int kKills = killCount();
  int promised = 0;  // steps the trials waited for
  int kills = 0;

  for (; kills < kKills; ++kills) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeFds[0]);
      runChild(acked + 1, createdIds, notePath, pipeFds[1]);
    }
    ::close(pipeFds[1]);
    std::string acks;
    const int waitFor = stepsFirst(random);
    promised += waitFor;
    readAcks(pipeFds[0], acks, waitFor);
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself with " << status;

    readAcks(pipeFds[0], acks, INT_MAX);
    ::close(pipeFds[0]);
    std::istringstream lines(acks);
    for (std::string j, id; lines >> j >> id;) {
      acked = std::stoi(j);
      if (stepKind(acked) == Step::Create) createdIds[acked] = id;
    }

    const Model before{acked, createdIds, mainId};
    const Model after{acked + 1, createdIds, mainId};
    SCOPED_TRACE("kill " + std::to_string(kills) + " after step " + std::to_string(acked));

    const auto note = decodeDocument(readText(notePath));
    ASSERT_TRUE(note) << "the note does not parse";
    EXPECT_EQ(note->fileId, mainId);
    ASSERT_TRUE(note->blocks == before.blocks() || note->blocks == after.blocks())
        << "the note holds " << note->blocks.size() << " blocks";

    const auto lib = decodeLibrary(indexText());
    ASSERT_TRUE(lib) << "the index does not parse";
    const bool indexBefore = indexMatches(*lib, before);
    ASSERT_TRUE(indexBefore || indexMatches(*lib, after)) << indexText().substr(0, 2000);
    for (const auto& f : lib->files) {
      const auto doc = decodeDocument(readText(f.path));
      ASSERT_TRUE(doc) << "the document of " << f.name << " does not parse";
      EXPECT_EQ(doc->fileId, f.id);
    }

    const std::string prefsText = readText(preferencesPath());
    const auto prefs = decodePreferences(prefsText);
    if (acked >= 3) {
      ASSERT_TRUE(parseJson(prefsText)) << "the preferences do not parse";
    }
    ASSERT_TRUE(prefs.colorHistory == before.colors() || prefs.colorHistory == after.colors());

    // A note created but not acknowledged counts as done once the index has
    // it; every other step is simply run again, which changes nothing twice.
    if (stepKind(acked + 1) == Step::Create && !indexBefore) {
      ++acked;
      createdIds[acked] = lib->files.back().id;
    }
  }
  EXPECT_EQ(kills, kKills);
  // Every step a trial waited for was done once and never undone.
  EXPECT_GE(acked, promised);
  EXPECT_GT(promised, 0);
}

}  // namespace
}  // namespace mathloom
