// Printing a page to PDF from the shell's off-screen web view, on a display
// of the test's own (an Xvfb started here when none is set).
#include "shell/pdf_writer.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "test_support.h"

namespace mathloom {
namespace {

using testing::readText;

// An Xvfb of the test's own, ended with the test.
class OwnDisplay {
 public:
  OwnDisplay() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "1024x768x24", nullptr);
      _exit(127);
    }
    close(fds[1]);
    // Xvfb writes the number and a line break once it accepts connections;
    // the pipe stays open until the whole line has arrived.
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
  }
  ~OwnDisplay() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& name() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

class PdfWriterTest : public testing::TempHomeTest {
 protected:
  static void SetUpTestSuite() {
    if (!std::getenv("DISPLAY")) {
      display_ = new OwnDisplay();
      setenv("DISPLAY", display_->name().c_str(), 1);
    }
    setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 1);
    // A display that has only just started may refuse the first connection.
    for (int attempt = 0; attempt < 50 && !ready_; attempt++) {
      ready_ = gtk_init_check(nullptr, nullptr);
      if (!ready_) g_usleep(100 * 1000);
    }
  }
  static void TearDownTestSuite() {
    delete display_;
    display_ = nullptr;
  }
  void SetUp() override {
    TempHomeTest::SetUp();
    // With a display of its own the test must run; only a given display that does not work skips it.
    if (!ready_ && display_) FAIL() << "GTK could not open the test's own display " << display_->name();
    if (!ready_) GTEST_SKIP() << "no working display for GTK";
  }

  // Runs the main loop until the job has answered.
  std::expected<void, std::string> write(const std::string& html, const std::string& path, PdfTiming timing = {}) {
    std::optional<std::expected<void, std::string>> outcome;
    writePdfOffscreen(html, path, [&](std::expected<void, std::string> result) { outcome = std::move(result); }, timing);
    while (!outcome) g_main_context_iteration(nullptr, TRUE);
    // Let the job release its view.
    while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
    return *outcome;
  }

  static inline OwnDisplay* display_ = nullptr;
  static inline bool ready_ = false;
};

const std::string kReadyPage =
    "<!DOCTYPE html><html><head><meta charset='UTF-8'></head><body><h1>Printed heading</h1>"
    "<script>document.documentElement.setAttribute('data-export-ready', 'true')</script></body></html>";

TEST_F(PdfWriterTest, PrintsAReadyPageToAPdfFile) {
  const std::string path = (root() / "out.pdf").string();
  const auto written = write(kReadyPage, path);
  ASSERT_TRUE(written) << written.error();
  const std::string bytes = readText(path);
  EXPECT_TRUE(bytes.starts_with("%PDF-")) << bytes.substr(0, 16);
  EXPECT_NE(bytes.find("%%EOF"), std::string::npos);
}

TEST_F(PdfWriterTest, PrintsAPageThatNeverReportsReadyAfterItsLimit) {
  const std::string path = (root() / "late.pdf").string();
  const auto started = g_get_monotonic_time();
  const auto written = write("<!DOCTYPE html><p>never ready</p>", path, {.readyLimit = std::chrono::milliseconds(600)});
  ASSERT_TRUE(written) << written.error();
  EXPECT_GE((g_get_monotonic_time() - started) / 1000, 600);
  EXPECT_TRUE(readText(path).starts_with("%PDF-"));
}

TEST_F(PdfWriterTest, AnswersAnErrorWhenTheFileCannotBeWritten) {
  testing::writeText(root() / "blocker", "a file where a folder must be");
  const auto written = write(kReadyPage, (root() / "blocker" / "x.pdf").string());
  ASSERT_FALSE(written);
  EXPECT_FALSE(written.error().empty());
}

}  // namespace
}  // namespace mathloom
