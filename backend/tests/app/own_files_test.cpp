// The small files the application keeps beside the notes (the update marker,
// the update address, the report queue) are read at start-up and by the
// flusher: whatever is put in their place, a FIFO, a device, a folder or a
// file far larger than the app ever writes, is ignored with a line in the
// log, and reading it neither hangs nor feeds without end.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "kernel/file_logger.h"
#include "kernel/folders.h"
#include "platform/regular_files.h"
#include "report/report_entry.h"
#include "report/report_queue.h"
#include "test_support.h"
#include "update/pending_update.h"
#include "update/update_settings.h"

namespace mathloom {
namespace {

using testing::readText;
using testing::writeText;

class OwnFilesTest : public testing::TempHomeTest {
 protected:
  void SetUp() override {
    TempHomeTest::SetUp();
    // The suite points update checks at a closed port through the
    // environment, which would hide the address file.
    if (const char* url = std::getenv("MATHLOOM_UPDATE_URL")) savedUpdateUrl_ = url;
    unsetenv("MATHLOOM_UPDATE_URL");
  }
  void TearDown() override {
    if (savedUpdateUrl_) setenv("MATHLOOM_UPDATE_URL", savedUpdateUrl_->c_str(), 1);
    TempHomeTest::TearDown();
  }

 private:
  std::optional<std::string> savedUpdateUrl_;
};

struct Reader {
  const char* name;
  std::function<fs::path()> path;
  std::uint64_t limit;
  // Valid content the reader would take, padded to `size` bytes.
  std::function<std::string(std::size_t size)> valid;
  // Whether the reader took what is at its path.
  std::function<bool()> took;
  const char* logLine;
};

// The log stays open in the process: lines are told apart by where they start.
std::size_t logSize() { return fs::exists(appLogPath()) ? readText(appLogPath()).size() : 0; }
std::string newLogLines(std::size_t from) {
  const std::string text = fs::exists(appLogPath()) ? readText(appLogPath()) : "";
  return text.size() > from ? text.substr(from) : "";
}

std::string padded(std::string text, std::size_t size) {
  if (text.size() < size) text.append(size - text.size(), ' ');
  return text;
}

TEST_F(OwnFilesTest, AnythingButASmallRegularFileIsIgnoredAndLogged) {
  const std::string address = "https://updates.example/latest.json";
  ReportQueue queue(dataDir() / "pending-reports.json");
  const Reader readers[] = {
      {"pending update marker", pendingUpdatePath, platform::kMaxSmallFileBytes,
       [](std::size_t size) { return padded(R"({"from": "0.0.9", "to": "0.1.0", "at": "x"})", size); },
       [] { return takePendingUpdate("0.1.0", "https://x.example/download").has_value(); },
       "pending update marker ignored: "},
      {"update address", [this] { return home() / ".config" / "Mathloom" / "update-url.txt"; },
       platform::kMaxSmallFileBytes,
       [&](std::size_t size) { return padded(address, size); }, [&] { return updateManifestUrl() == address; },
       "update address file ignored: "},
      {"report queue", [&] { return queue.file(); }, kMaxQueueFileBytes,
       [](std::size_t size) {
         const auto entry = makeReportEntry("error", "backend", "boom", "", "", "2026-01-01T00:00:00Z");
         return padded(encodeReportQueue({entry}), size);
       },
       [&] { return !queue.snapshot().empty(); }, "report queue ignored: "},
  };
  const struct {
    const char* name;
    std::function<void(const fs::path&, const Reader&)> place;
    const char* reason;  // nullptr: the reader takes it
  } placed[] = {
      {"a small regular file", [](const fs::path& p, const Reader& r) { writeText(p, r.valid(200)); }, nullptr},
      {"a FIFO", [](const fs::path& p, const Reader&) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, ": not a regular file"},
      {"a link to /dev/zero", [](const fs::path& p, const Reader&) { fs::create_symlink("/dev/zero", p); },
       ": not a regular file"},
      {"a folder", [](const fs::path& p, const Reader&) { fs::create_directories(p); }, ": not a regular file"},
      {"a file over the limit",
       [](const fs::path& p, const Reader& r) { writeText(p, r.valid(r.limit + 1)); },
       ": file too large"},
  };
  for (const auto& reader : readers) {
    for (const auto& p : placed) {
      SCOPED_TRACE(std::string(reader.name) + " as " + p.name);
      const fs::path path = reader.path();
      fs::create_directories(path.parent_path());
      std::error_code ec;
      fs::remove_all(path, ec);
      p.place(path, reader);
      const std::size_t logged = logSize();
      EXPECT_EQ(reader.took(), p.reason == nullptr);
      const std::string log = newLogLines(logged);
      if (p.reason) {
        EXPECT_TRUE(log.contains(std::string(reader.logLine) + "open " + path.string() + p.reason) ||
                    log.contains(std::string(reader.logLine) + "read " + path.string() + p.reason))
            << log;
      } else {
        EXPECT_FALSE(log.contains(reader.logLine)) << log;
      }
    }
    // Nothing there is the usual case: nothing taken, nothing logged.
    std::error_code ec;
    fs::remove_all(reader.path(), ec);
    const std::size_t logged = logSize();
    EXPECT_FALSE(reader.took()) << reader.name;
    EXPECT_FALSE(newLogLines(logged).contains(reader.logLine)) << reader.name;
  }
}

}  // namespace
}  // namespace mathloom
