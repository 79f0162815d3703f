// Library speed with a large library: 10,000 notes in 200 folders.
// Prints the median time of GetLibrary, CreateFile and RenameFile, and the
// time of saving a note with 10 MB of inline image data as a ratio to writing
// and flushing the same bytes with plain file calls.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/data_folder.h"
#include "core/uuid.h"
#include "platform/files.h"
#include "store/document.h"
#include "store/library.h"

namespace fs = std::filesystem;
using namespace mathloom;

namespace {

constexpr int kNotes = 10000;
constexpr int kFolders = 200;
constexpr int kRuns = 15;
constexpr std::size_t kImageBytes = 10 * 1024 * 1024;

double medianMs(int runs, const std::function<void(int)>& body) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    body(i);
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

void require(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "bench_library: %s\n", what);
    std::exit(1);
  }
}

// Folders and notes written directly, the way the operations would leave them.
std::vector<std::string> buildLibrary() {
  Library library;
  for (int i = 0; i < kFolders; ++i)
    library.folders.push_back(
        {.id = newUUID(), .name = "Folder " + std::to_string(i), .parentId = std::nullopt, .updatedAt = "2026-01-01T00:00:00Z"});
  require(platform::makeDirs(libraryFilesDir()).has_value(), "cannot create the files folder");
  std::vector<std::string> ids;
  for (int i = 0; i < kNotes; ++i) {
    const std::string id = newUUID();
    const std::string html = "<p>Note " + std::to_string(i) + " on $x^2 + y^2 = r^2$ & more</p>";
    SaveFile doc{.version = 1,
                 .fileId = id,
                 .blocks = nlohmann::json::array({{{"id", 1}, {"type", "paragraph"}, {"content", html}}}),
                 .settings = {.defaultFont = "serif", .skin = "formal", .customColors = nullptr},
                 .savedAt = "2026-01-01T10:00:00+01:00"};
    const fs::path path = libraryDocumentPath(id);
    require(platform::writeFilePlain(path, encodeDocumentRecord(doc)).has_value(), "cannot write a note");
    library.files.push_back({.id = id,
                             .name = "Note " + std::to_string(i),
                             .path = path.string(),
                             .folderId = library.folders[static_cast<std::size_t>(i % kFolders)].id,
                             .addedAt = "2026-01-01T10:00:00+01:00",
                             .lastOpenedAt = "2026-01-02T10:00:00+01:00",
                             .preview = buildPreview(doc.blocks)});
    ids.push_back(id);
  }
  require(saveLibrary(library).has_value(), "cannot save the index");
  return ids;
}

double plainWriteMs(const fs::path& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  require(fd >= 0, "cannot open the plain file");
  const auto start = std::chrono::steady_clock::now();
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    require(n > 0, "plain write failed");
    done += static_cast<std::size_t>(n);
  }
  require(::fsync(fd) == 0, "plain fsync failed");
  ::close(fd);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
  char pattern[] = "/tmp/mathloom-bench-XXXXXX";
  const fs::path root = ::mkdtemp(pattern);
  setenv("HOME", root.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (root / ".config").c_str(), 1);

  const auto ids = buildLibrary();
  App app;
  const auto call = [&](const char* name, const nlohmann::json& args) {
    auto answer = app.call(name, args);
    require(answer.value("success", false), name);
    return answer;
  };

  const double getLibrary = medianMs(kRuns, [&](int) { call("GetLibrary", nlohmann::json::array()); });
  const double createFile =
      medianMs(kRuns, [&](int i) { call("CreateFile", nlohmann::json{"Bench note " + std::to_string(i), nullptr}); });
  const double renameFile =
      medianMs(kRuns, [&](int i) { call("RenameFile", nlohmann::json{ids[static_cast<std::size_t>(i)], "Renamed"}); });

  // A note holding one figure with a 10 MB inline image.
  const std::string image = "<img src=\"data:image/png;base64," + std::string(kImageBytes, 'Q') + "\">";
  const nlohmann::json blocks = nlohmann::json::array({{{"id", 1}, {"type", "figure"}, {"content", image}}});
  const nlohmann::json settings = {{"defaultFont", "serif"}, {"skin", "formal"}, {"customColors", nullptr}};
  const std::string notePath = libraryDocumentPath(ids[0]).string();
  const nlohmann::json saveArgs = {notePath, blocks, settings};
  call("SaveFile", saveArgs);  // the note now holds the image, as it would while being edited
  const double saveFile = medianMs(5, [&](int) { call("SaveFile", saveArgs); });
  const std::string written = platform::readFile(notePath).value_or("");
  std::vector<double> plain;
  for (int i = 0; i < 5; ++i) plain.push_back(plainWriteMs(root / "plain.bin", written));
  std::sort(plain.begin(), plain.end());
  const double plainWrite = plain[plain.size() / 2];

  std::printf("bench_library: %d notes in %d folders, medians\n", kNotes, kFolders);
  std::printf("  GetLibrary   %8.2f ms  (target < 40 ms)  %s\n", getLibrary, getLibrary < 40 ? "ok" : "MISSED");
  std::printf("  CreateFile   %8.2f ms  (target < 60 ms)  %s\n", createFile, createFile < 60 ? "ok" : "MISSED");
  std::printf("  RenameFile   %8.2f ms\n", renameFile);
  std::printf("  SaveFile of %zu bytes %8.2f ms, plain write+fsync %8.2f ms, ratio %.2f (target < 3)  %s\n",
              written.size(), saveFile, plainWrite, saveFile / plainWrite, saveFile / plainWrite < 3 ? "ok" : "MISSED");

  std::error_code ec;
  fs::remove_all(root, ec);
  return 0;
}
