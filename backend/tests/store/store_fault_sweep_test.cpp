// A disk that fails at any moment. Every changing operation is run once per
// planned failure: the Nth open, write, fsync, close, rename, unlink or mkdir
// it makes fails, for
// every N up to the number it makes when nothing fails. After each run every
// file must hold either its content from before the operation or the one a
// run without failure leaves; a run that answers failure must leave every
// file as it was, and one that answers success every file as the clean run
// does (except the files a case names as kept up to date only when possible,
// such as the time a note was last opened). The notes and the index must
// agree throughout.
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

#include "platform/fault_injection.h"
#include "platform/files.h"
#include "store/document.h"
#include "store/leftovers.h"
#include "store_test_support.h"

namespace mathloom {
namespace {

using Json = nlohmann::json;
using platform::FileCall;
using testing::readText;
using testing::writeText;

// Relative name -> content of every file the store keeps or writes.
using Snapshot = std::map<std::string, std::string>;

const Json kSettings = {{"defaultFont", "serif"}, {"skin", "formal"}, {"customColors", nullptr}};
const Json kBlocks = Json::parse(R"([{"id": 1, "type": "paragraph", "content": "<p>changed</p>"}])");

constexpr const char* kCallNames[] = {"open", "write", "fsync", "rename", "close", "unlink", "mkdir"};
static_assert(std::size(kCallNames) == platform::kFileCallKinds);

struct SweepCase {
  const char* name;
  const char* op;
  std::function<Json()> args;
  // Files that may keep their old content when the operation answers
  // success: its effect on them is worth having, not worth failing for.
  std::set<std::string> kept = {};
};

class StoreFaultSweepTest : public testing::StoreTest {
 protected:
  fs::path notes() const { return root() / "notes"; }
  fs::path templ() const { return root() / "template"; }

  // Both folders a run may change: the data folder and a folder of notes outside it.
  std::vector<std::pair<std::string, fs::path>> places() const { return {{"data", data()}, {"notes", notes()}}; }

  Snapshot snapshot() const {
    Snapshot files;
    for (const auto& [label, dir] : places()) {
      if (!fs::exists(dir)) continue;
      for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        const std::string rel = label + "/" + entry.path().lexically_relative(dir).string();
        // Lock files hold nothing, and the log is not a stored state.
        if (entry.is_directory() || rel.ends_with(".lock") || rel.starts_with("data/logs/")) continue;
        files[rel] = readText(entry.path());
      }
    }
    return files;
  }

  void saveTemplate() {
    fs::create_directories(templ());
    for (const auto& [label, dir] : places()) fs::copy(dir, templ() / label, fs::copy_options::recursive);
  }

  void restoreTemplate() {
    for (const auto& [label, dir] : places()) {
      fs::remove_all(dir);
      fs::copy(templ() / label, dir, fs::copy_options::recursive);
    }
  }
};

// Ids and times: a run draws new ones.
const std::regex kDrawn(
    R"([0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}|\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(\.\d+)?(Z|[+-]\d{2}:\d{2}))");
// The one time the fixture's files carry, long before any run.
constexpr const char* kFixtureTime = "2020-01-02T03:04:05Z";

// Ids drawn and times taken by a run differ from run to run: they are
// replaced by a placeholder, those already present before the run excepted.
std::string normalized(const std::string& text, const std::set<std::string>& known) {
  std::string out;
  auto rest = text.cbegin();
  for (std::sregex_iterator it(text.begin(), text.end(), kDrawn), end; it != end; ++it) {
    out.append(rest, (*it)[0].first);
    out += known.contains(it->str()) ? it->str() : "<new>";
    rest = (*it)[0].second;
  }
  out.append(rest, text.cend());
  return out;
}

std::set<std::string> drawnIn(const Snapshot& files) {
  std::set<std::string> found;
  for (const auto& [name, text] : files) {
    for (const std::string* s : {&name, &text})
      for (std::sregex_iterator it(s->begin(), s->end(), kDrawn), end; it != end; ++it) found.insert(it->str());
  }
  return found;
}

Snapshot normalizedSnapshot(const Snapshot& files, const std::set<std::string>& known) {
  Snapshot out;
  for (const auto& [name, text] : files) out[normalized(name, known)] = normalized(text, known);
  return out;
}

enum class FileState { Before, After, Mixed };

// What a file holds after a run, by its name in the run's snapshot (absent
// files compare as absent).
FileState stateOf(const std::string& name, const Snapshot& before, const Snapshot& run, const Snapshot& cleanAfter,
                  const std::set<std::string>& known) {
  const auto find = [](const Snapshot& s, const std::string& key) -> std::optional<std::string> {
    const auto it = s.find(key);
    return it == s.end() ? std::nullopt : std::optional(it->second);
  };
  const auto now = find(run, name);
  if (now == find(before, name)) return FileState::Before;
  const auto normalizedNow = now ? std::optional(normalized(*now, known)) : std::nullopt;
  if (normalizedNow == find(cleanAfter, normalized(name, known))) return FileState::After;
  return FileState::Mixed;
}

// The index decodes, and every note it names inside the data folder is a
// document carrying its entry's id.
std::string disagreement() {
  const auto lib = decodeLibrary(readText(libraryIndexPath()));
  if (!lib) return "the index does not decode";
  for (const auto& f : lib->files) {
    if (!f.path.starts_with(libraryFilesDir().string())) continue;
    const auto doc = decodeDocument(readText(f.path));
    if (!doc) return "the document of " + f.name + " does not decode";
    if (doc->fileId != f.id) return "the document of " + f.name + " carries another id";
  }
  for (const auto& name : platform::listRegularFiles(libraryFilesDir()))
    if (isOwnTemporaryName(name)) return "a temporary file is left: " + name;
  return {};
}

TEST_F(StoreFaultSweepTest, EveryFileIsBeforeOrAfterWhateverCallFails) {
#if !MATHLOOM_FAULT_INJECTION
  GTEST_SKIP() << "the fault plan is compiled into test builds only (MATHLOOM_TEST_HOOKS=ON)";
#else
  testing::FakeShellContext shell;
  app.useContextForTesting(&shell);
  const std::string top = createFolder("Top");
  const std::string inner = createFolder("Inner", top);
  const std::string a = createFile("A");
  const std::string b = createFile("B", inner);
  const std::string aPath = libraryDocumentPath(a).string();
  const std::string bDocument = "data/" + libraryDocumentPath(b).lexically_relative(data()).string();
  ok("SaveFile", {aPath, Json::parse(R"([{"id": 1, "type": "paragraph", "content": "<p>a</p>"}])"), kSettings});
  ok("RestoreFromCloud", {"Cloud", nullptr, "cloud-1", Json::parse(R"([{"content": "<p>c</p>"}])"), nullptr});
  ok("AddColorToHistory", {"#111"});
  const std::string outside = (notes() / "outside.mathloom").string();
  ok("SaveFile", {outside, Json::array(), kSettings});
  const std::string legacy = (notes() / "legacy.mathloom").string();
  writeText(legacy, R"({"version": 1, "blocks": [{"content": "<p>old</p>"}]})");
  const fs::path chosen = root() / "import" / "chosen.mathloom";
  writeText(chosen, R"({"version": 1, "blocks": [{"content": "<p>imported</p>"}], "settings": {"skin": "s"}})");
  ASSERT_EQ(disagreement(), "");
  // Every time in the fixture becomes one long past, so that no time a run
  // takes can be mistaken for one that was there before.
  for (const auto& [label, dir] : places())
    for (const auto& entry : fs::recursive_directory_iterator(dir))
      if (entry.is_regular_file() && !entry.path().string().contains("/logs/"))
        writeText(entry.path(), std::regex_replace(readText(entry.path()), std::regex(R"(\d{4}-\d{2}-\d{2}T[0-9:.]+(Z|[+-]\d{2}:\d{2}))"), kFixtureTime));
  saveTemplate();

  const std::vector<SweepCase> cases = {
      {"save a library note", "SaveFile", [&] { return Json{aPath, kBlocks, kSettings}; }, {"data/library.json"}},
      {"save a note elsewhere", "SaveFile", [&] { return Json{outside, kBlocks, kSettings}; }},
      {"save a new note", "SaveFile", [&] { return Json{(notes() / "new.mathloom").string(), kBlocks, kSettings}; }},
      {"save a note in a new folder", "SaveFile",
       [&] { return Json{(notes() / "sub" / "new.mathloom").string(), kBlocks, kSettings}; }},
      {"create a note", "CreateFile", [&] { return Json{"C", top}; }},
      {"create a folder", "CreateFolder", [&] { return Json{"New", nullptr}; }},
      // Once the entry has left the index the note is deleted: a document
      // that cannot be removed stays as a file without an entry, which the
      // next start lists in the log.
      {"delete a note", "DeleteFile", [&] { return Json{b}; }, {bDocument}},
      {"delete a folder", "DeleteFolder", [&] { return Json{top}; }, {bDocument}},
      {"rename a note", "RenameFile", [&] { return Json{a, "A2"}; }},
      {"rename a folder", "RenameFolder", [&] { return Json{inner, "Inner2"}; }},
      {"copy a note", "CopyFile", [&] { return Json{a, inner}; }},
      {"move a note", "RelocateFile", [&] { return Json{a, inner}; }},
      {"move a folder", "RelocateFolder", [&] { return Json{inner, nullptr}; }},
      {"open a library note", "OpenFileFromLibrary", [&] { return Json{a}; }, {"data/library.json"}},
      {"open a note without an id", "OpenFile", [&] { return Json{legacy}; }, {"notes/legacy.mathloom"}},
      {"import a note", "ImportFile",
       [&] {
         shell.answers.push_back(chosen.string());
         return Json{inner};
       }},
      {"restore over a note", "RestoreFromCloud", [&] { return Json{"Cloud", nullptr, "cloud-1", kBlocks, kSettings}; }},
      {"restore a new note", "RestoreFromCloud", [&] { return Json{"Cloud 2", top, "cloud-2", kBlocks, nullptr}; }},
      {"apply a cloud folder", "ApplyRemoteFolder", [&] { return Json{"remote-1", "Remote", nullptr, "2026-01-01T00:00:00Z"}; }},
      // Preference changes answer success whatever happens to the file.
      {"add a colour", "AddColorToHistory", [&] { return Json{"#222"}; }, {"data/preferences.json"}},
      {"change defaults", "UpdatePreferences", [&] { return Json{"modern", "sans"}; }, {"data/preferences.json"}},
      {"clear colours", "ClearColorHistory", [&] { return Json::array(); }, {"data/preferences.json"}},
  };

  const Snapshot before = snapshot();
  const std::set<std::string> known = drawnIn(before);
  const Snapshot normalizedBefore = normalizedSnapshot(before, known);
  std::ostringstream report;
  int totalPoints = 0;
  int pointsByKind[platform::kFileCallKinds] = {};
  int mixedFiles = 0;
  int wrongAnswers = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    restoreTemplate();
    const Json cleanArgs = c.args();
    platform::planFileFault(FileCall::Open, 0);
    const Json cleanAnswer = call(c.op, cleanArgs);
    const auto counts = platform::endFileFaultPlan();
    ASSERT_EQ(cleanAnswer.value("success", false), true) << cleanAnswer.dump();
    ASSERT_EQ(disagreement(), "");
    const Snapshot cleanAfter = normalizedSnapshot(snapshot(), known);
    ASSERT_NE(cleanAfter, normalizedBefore) << "the operation changes nothing";

    const auto changedByCleanRun = [&](const std::string& name) {
      const std::string key = normalized(name, known);
      const auto was = normalizedBefore.find(key);
      const auto is = cleanAfter.find(key);
      if (was == normalizedBefore.end() || is == cleanAfter.end()) return (was == normalizedBefore.end()) != (is == cleanAfter.end());
      return was->second != is->second;
    };

    int points = 0;
    report << c.name << " (" << c.op << "):";
    for (int kind = 0; kind < platform::kFileCallKinds; ++kind) {
      const auto failing = static_cast<FileCall>(kind);
      report << " " << kCallNames[kind] << " " << counts.of(failing);
      pointsByKind[kind] += counts.of(failing);
      for (int nth = 1; nth <= counts.of(failing); ++nth, ++points) {
        SCOPED_TRACE(std::string(kCallNames[kind]) + " #" + std::to_string(nth));
        restoreTemplate();
        const Json args = c.args();
        platform::planFileFault(failing, nth);
        const Json answer = call(c.op, args);
        const auto seen = platform::endFileFaultPlan();
        EXPECT_TRUE(seen.failed) << "the planned call was not reached";
        const bool succeeded = answer.value("success", false);
        const Snapshot run = snapshot();
        std::set<std::string> names;
        for (const Snapshot* s : {&before, &run})
          for (const auto& entry : *s) names.insert(entry.first);
        for (const auto& [name, text] : cleanAfter)
          if (!name.contains("<new>")) names.insert(name);
        for (const auto& name : names) {
          const FileState state = stateOf(name, before, run, cleanAfter, known);
          if (state == FileState::Mixed) {
            ++mixedFiles;
            ADD_FAILURE() << name << " is neither as before nor as after; answer " << answer.dump();
          } else if (succeeded && state == FileState::Before && changedByCleanRun(name) && !c.kept.contains(name)) {
            ++wrongAnswers;
            ADD_FAILURE() << name << " kept its old content, yet the answer was success";
          } else if (!succeeded && state == FileState::After) {
            ++wrongAnswers;
            ADD_FAILURE() << name << " changed, yet the answer was " << answer.dump();
          }
        }
        // A new file the clean run makes must not be missing after a success.
        if (succeeded) {
          const Snapshot runNormalized = normalizedSnapshot(run, known);
          for (const auto& [name, text] : cleanAfter)
            if (name.contains("<new>") && !runNormalized.contains(name)) {
              ++wrongAnswers;
              ADD_FAILURE() << name << " was not made, yet the answer was success";
            }
        }
        const std::string disagrees = disagreement();
        EXPECT_EQ(disagrees, "") << "answer " << answer.dump();
      }
    }
    totalPoints += points;
    report << " = " << points << " points\n";
  }
  report << "by call:";
  for (int kind = 0; kind < platform::kFileCallKinds; ++kind) report << " " << kCallNames[kind] << " " << pointsByKind[kind];
  report << "\ntotal: " << totalPoints << " injection points, " << mixedFiles << " files in a mixed state, "
         << wrongAnswers << " answers that disagree with the files\n";
  std::cout << report.str();
  RecordProperty("injection_points", totalPoints);
  EXPECT_EQ(mixedFiles, 0);
  EXPECT_EQ(wrongAnswers, 0);
#endif
}

}  // namespace
}  // namespace mathloom
