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
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/app.h"
#include "kernel/folders.h"
#include "core/uuid.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "platform/regular_files.h"
#include "store/document.h"
#include "store/library.h"

namespace fs = std::filesystem;
using namespace mathloom;

namespace {

constexpr int kNotes = 10000;
constexpr int kFolders = 200;
constexpr int kRuns = 15;
constexpr std::size_t kImageBytes = 10 * 1024 * 1024;

// Wall time, and the processor time of this process, which other programs
// sharing the machine do not inflate.
struct Timing {
  double wallMs;
  double cpuMs;
};

double cpuNowMs() {
  timespec t{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

Timing median(int runs, const std::function<void(int)>& body) {
  std::vector<double> wall, cpu;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = cpuNowMs();
    body(i);
    cpu.push_back(cpuNowMs() - cpuStart);
    wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(wall.begin(), wall.end());
  std::sort(cpu.begin(), cpu.end());
  return {wall[wall.size() / 2], cpu[cpu.size() / 2]};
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
  platform::keepFreedMemory();  // as the application does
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

  // The answer text the page receives, as the bridge asks for it.
  const Timing getLibrary = median(kRuns, [&](int) {
    require(app.operations().callText("GetLibrary", nlohmann::json::array()).starts_with(R"({"success":true)"),
            "GetLibrary");
  });
  const Timing createFile =
      median(kRuns, [&](int i) { call("CreateFile", nlohmann::json{"Bench note " + std::to_string(i), nullptr}); });
  const Timing renameFile =
      median(kRuns, [&](int i) { call("RenameFile", nlohmann::json{ids[static_cast<std::size_t>(i)], "Renamed"}); });

  // A note holding one figure with a 10 MB inline image.
  const std::string image = "<img src=\"data:image/png;base64," + std::string(kImageBytes, 'Q') + "\">";
  const nlohmann::json blocks = nlohmann::json::array({{{"id", 1}, {"type", "figure"}, {"content", image}}});
  const nlohmann::json settings = {{"defaultFont", "serif"}, {"skin", "formal"}, {"customColors", nullptr}};
  // First saved to a path outside the library (an exported copy: the index
  // is read but not changed), then as a library note, whose preview then
  // holds the image's placeholder.
  const nlohmann::json exportArgs = {(root / "export.mathloom").string(), blocks, settings};
  call("SaveFile", exportArgs);
  const Timing saveExport = median(5, [&](int) { call("SaveFile", exportArgs); });
  const std::string notePath = libraryDocumentPath(ids[0]).string();
  const nlohmann::json saveArgs = {notePath, blocks, settings};
  call("SaveFile", saveArgs);  // the note now holds the image, as it would while being edited
  const Timing saveFile = median(5, [&](int) { call("SaveFile", saveArgs); });
  const std::string written = platform::readRegularFile(notePath).value_or("");
  std::vector<double> plain;
  for (int i = 0; i < 5; ++i) plain.push_back(plainWriteMs(root / "plain.bin", written));
  std::sort(plain.begin(), plain.end());
  const double plainWrite = plain[plain.size() / 2];

  const auto line = [](const char* what, Timing t, double target) {
    std::printf("  %-36s %8.2f ms wall, %8.2f ms processor  (target < %.0f ms)  %s\n", what, t.wallMs, t.cpuMs, target,
                t.wallMs < target ? "ok" : "MISSED");
  };
  const auto ratio = [&](const char* what, Timing t) {
    std::printf("  %-36s %8.2f ms wall, %8.2f ms processor, ratio %.2f (target < 3)  %s\n", what, t.wallMs, t.cpuMs,
                t.wallMs / plainWrite, t.wallMs / plainWrite < 3 ? "ok" : "MISSED");
  };
  std::printf("bench_library: %d notes in %d folders, medians\n", kNotes, kFolders);
  line("GetLibrary", getLibrary, 40);
  line("CreateFile", createFile, 60);
  std::printf("  %-36s %8.2f ms wall, %8.2f ms processor\n", "RenameFile", renameFile.wallMs, renameFile.cpuMs);
  std::printf("  %-36s %8.2f ms wall (%zu bytes)\n", "plain write+fsync", plainWrite, written.size());
  ratio("SaveFile, copy outside the library", saveExport);
  ratio("SaveFile, library note", saveFile);

  std::error_code ec;
  fs::remove_all(root, ec);
  return 0;
}
