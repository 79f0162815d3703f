// The export menu's file operations, with a shell whose dialogs answer what
// the test chose.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <future>
#include <thread>

#include "export/export_names.h"
#include "store_test_support.h"

namespace mathloom {
namespace {

using Json = nlohmann::json;
using testing::readText;

// Stands in for the desktop: it records what it is asked to open or print and answers with what
// the test stored. Both answers start as success, since a default std::expected<void, ...> holds
// no error.
class RecordingShell : public testing::FakeShellContext {
 public:
  std::vector<std::string> opened;
  std::vector<std::pair<std::string, std::string>> printed;
  std::expected<void, std::string> openAnswer;
  std::expected<void, std::string> pdfAnswer;

  std::expected<void, std::string> openPath(const std::string& path) override {
    opened.push_back(path);
    return openAnswer;
  }
  // When set, a PDF job waits for it: the test holds the printer busy.
  std::shared_future<void> printerBusy;
  // Fulfilled from inside writePdf to tell the test that a job has reached the printer. A promise
  // can be set only once, so only one job may run while printerBusy is set.
  std::promise<void> printing;

  std::expected<void, std::string> writePdf(const std::string& html, const std::string& path) override {
    printed.emplace_back(html, path);
    // The signal comes before the wait; the other way round, the test would wait for a job that is
    // itself waiting for the test.
    if (printerBusy.valid()) {
      printing.set_value();
      printerBusy.wait();
    }
    // The file appears only on success, so after a refused job the target keeps its earlier
    // content.
    if (pdfAnswer) testing::writeText(path, "%PDF-1.5 " + html);
    return pdfAnswer;
  }
};

// Starts without a shell, so a test can first see what an operation answers with no context and
// then call withShell().
class ExportOperationsTest : public testing::StoreTest {
 protected:
  RecordingShell shell;
  void withShell() { app.useContextForTesting(&shell); }
  std::string error(const char* name, Json args) {
    const Json answer = call(name, std::move(args));
    // The default is true so that an answer lacking "success" fails here instead of passing as an
    // error.
    EXPECT_EQ(answer.value("success", true), false) << answer.dump();
    return answer.value("error", "");
  }
};

// The ending is compared without regard to case, and only the last one counts: "notes.pdf.txt"
// with "*.pdf" becomes "notes.pdf.txt.pdf". Patterns that name no single extension, such as "*.*",
// "*.h*" or an empty one, add nothing, while a bare ".txt" works like "*.txt".
TEST(ExportNames, DialogPatternsAppendTheirExtensionOnlyWhenMissing) {
  const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
      {"/d/report", "*.html", "/d/report.html"},   {"/d/REPORT.HTML", "*.html", "/d/REPORT.HTML"},
      {"/d/notes", "*.pdf", "/d/notes.pdf"},       {"/d/Notes.PDF", "*.pdf", "/d/Notes.PDF"},
      {"/d/notes.pdf.txt", "*.pdf", "/d/notes.pdf.txt.pdf"},
      {"/d/notes", "*.*", "/d/notes"},             {"/d/notes", "", "/d/notes"},
      {"/d/notes", "*.h*", "/d/notes"},            {"/d/notes", ".txt", "/d/notes.txt"},
  };
  for (const auto& [chosen, pattern, expected] : cases) EXPECT_EQ(withPatternExtension(chosen, pattern), expected) << chosen << " " << pattern;
}

// Outer blanks are cut, then separators, reserved and control characters each become one dash: the
// seven after the "x" give seven dashes. A name with nothing left becomes "note", an ".html"
// ending in any case is kept, and letters beyond ASCII pass unchanged.
TEST(ExportNames, CacheCopiesGetCleanedNames) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a/b:c", "a-b-c.html"},       {"  ", "note.html"},        {"", "note.html"},
      {"Notes.HTML", "Notes.HTML"},  {" x?*<>|\"\\ ", "x-------.html"}, {"tab\there\nnew", "tab-here-new.html"},
      {"../up", "..-up.html"},       {"Ünïcode ∑", "Ünïcode ∑.html"},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(exportFileName(name), expected) << name;
}

TEST_F(ExportOperationsTest, SaveDialogAsksWithTheFilterAndAppendsItsExtension) {
  EXPECT_EQ(error("PromptSaveFileDialog", {"Export PDF", "n.pdf", "*.pdf", "PDF Files"}), "context is nil");
  withShell();
  // One answer for each of the next five dialogs, in order. An empty string is a closed dialog and
  // is reported as "cancelled", while an unexpected value is a failed dialog whose text is passed
  // on.
  shell.answers = {std::string("/x/notes"), std::string("/x/Notes.PDF"), std::string(""),
                   std::unexpected(std::string("portal gone")), std::string("/x/plain")};
  EXPECT_EQ(ok("PromptSaveFileDialog", {"Export PDF", "n.pdf", "*.pdf", "PDF Files"})["path"], "/x/notes.pdf");
  EXPECT_EQ(ok("PromptSaveFileDialog", {"Export PDF", "n.pdf", "*.pdf", "PDF Files"})["path"], "/x/Notes.PDF");
  EXPECT_EQ(error("PromptSaveFileDialog", {"Export to HTML", "n.html", "*.html", "HTML Files"}), "cancelled");
  EXPECT_EQ(error("PromptSaveFileDialog", {"Export to HTML", "n.html", "*.html", "HTML Files"}), "portal gone");
  // A blank pattern and an empty display name are replaced by "*.*" and "Files", as checked below,
  // and then no extension is appended.
  EXPECT_EQ(ok("PromptSaveFileDialog", {"T", "n", "  ", ""})["path"], "/x/plain");

  // The call made before withShell() showed no dialog, so index 0 is the first call after it.
  ASSERT_EQ(shell.shown.size(), 5u);
  EXPECT_EQ(shell.shown[0].title, "Export PDF");
  EXPECT_EQ(shell.shown[0].defaultFilename, "n.pdf");
  EXPECT_EQ(shell.shown[0].filter.pattern, "*.pdf");
  EXPECT_EQ(shell.shown[0].filter.displayName, "PDF Files");
  EXPECT_EQ(shell.shown[0].defaultDirectory, data().string());
  // The dialog starts in the data folder, which must therefore exist by then.
  EXPECT_TRUE(fs::is_directory(data()));
  EXPECT_EQ(shell.shown[4].filter.pattern, "*.*");
  EXPECT_EQ(shell.shown[4].filter.displayName, "Files");
}

TEST_F(ExportOperationsTest, SaveTextFileWritesWholeFilesAndCreatesFolders) {
  for (const char* blank : {"", "   ", "\t\n"}) EXPECT_EQ(error("SaveTextFile", {blank, "x"}), "no path") << blank;
  const fs::path target = root() / "new" / "deeper" / "page.html";
  EXPECT_EQ(ok("SaveTextFile", {target.string(), "<p>first, longer text</p>"})["path"], target.string());
  // The second text is shorter than the first, so a write that did not replace the whole file
  // would leave a tail behind.
  EXPECT_EQ(ok("SaveTextFile", {target.string(), "<p>2</p>"})["path"], target.string());
  EXPECT_EQ(readText(target), "<p>2</p>");
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  // Readable for others too; a file created through mkstemp, for instance, would start as 0600.
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  EXPECT_EQ(fs::directory_iterator(target.parent_path())->path(), target);  // no temporary file left

  // Two targets that cannot be written: one whose parent is a regular file, so its folder cannot
  // be created, and one that is itself a folder. The message depends on the system, so the test
  // asks only that there is one.
  testing::writeText(root() / "blocker", "a file where a folder must be");
  EXPECT_NE(error("SaveTextFile", {(root() / "blocker" / "page.html").string(), "x"}), "");
  fs::create_directories(root() / "dir.html");
  EXPECT_NE(error("SaveTextFile", {(root() / "dir.html").string(), "x"}), "");
}

TEST_F(ExportOperationsTest, OpenExportedPathHandsThePathToTheShellAsIs) {
  EXPECT_EQ(error("OpenExportedPath", {"/x/a.html"}), "context is nil");
  withShell();
  EXPECT_EQ(error("OpenExportedPath", {" "}), "invalid path");
  // Quotes, spaces and shell syntax must arrive unchanged, because the path is handed over as one
  // value and not put into a command line.
  const std::string odd = "/x/it's \"a\" $(touch pwned); note.html";
  EXPECT_EQ(ok("OpenExportedPath", {odd})["path"], odd);
  shell.openAnswer = std::unexpected(std::string("no application for text/html"));
  EXPECT_EQ(error("OpenExportedPath", {"/x/b.html"}), "no application for text/html");
  // The blank path never reached the shell, while the failed attempt did.
  EXPECT_EQ(shell.opened, (std::vector<std::string>{odd, "/x/b.html"}));
}

// The system would stop at a NUL and write, open or print another file than
// the one named.
TEST_F(ExportOperationsTest, PathsWithControlCharactersAreRefused) {
  withShell();
  using namespace std::string_literals;
  // The s suffix keeps the whole literal; as a plain C string it would end at the NUL and the test
  // would only see "page.html".
  const std::string cut = (root() / "page.html\0.txt"s).string();
  const std::string newline = (root() / "pa\nge.html").string();
  for (const std::string& path : {cut, newline}) {
    EXPECT_EQ(error("SaveTextFile", {path, "x"}), "invalid path: it contains a control character");
    EXPECT_EQ(error("OpenExportedPath", {path}), "invalid path: it contains a control character");
    EXPECT_EQ(error("ExportPDFNative", {"<p>x</p>", path}), "invalid path: it contains a control character");
  }
  // This is the file a path cut at the NUL would have created.
  EXPECT_FALSE(fs::exists(root() / "page.html"));
  EXPECT_TRUE(shell.opened.empty());
  EXPECT_TRUE(shell.printed.empty());
}

TEST_F(ExportOperationsTest, ExportHtmlToTempWritesIntoTheCacheFolder) {
  const fs::path exports = home() / ".cache" / "Mathloom" / "exports";
  EXPECT_EQ(error("ExportHTMLToTemp", {"  ", "n"}), "empty content");
  // Empty content is refused before the folder is created.
  EXPECT_FALSE(fs::exists(exports));
  const std::vector<std::pair<std::string, std::string>> cases = {{"a/b:c", "a-b-c.html"}, {"", "note.html"}, {"Notes.HTML", "Notes.HTML"}};
  for (const auto& [name, file] : cases) {
    EXPECT_EQ(ok("ExportHTMLToTemp", {"<p>" + name + "</p>", name})["path"], (exports / file).string());
    EXPECT_EQ(readText(exports / file), "<p>" + name + "</p>");
  }
  // With neither variable set, the cache folder moves to the temporary folder, and the export
  // follows it.
  unsetenv("XDG_CACHE_HOME");
  unsetenv("HOME");
  EXPECT_EQ(ok("ExportHTMLToTemp", {"x", "t"})["path"], (root() / "tmp" / "Mathloom" / "exports" / "t.html").string());
}

TEST_F(ExportOperationsTest, ExportPdfNativeWritesThroughTheShell) {
  const fs::path target = root() / "out" / "n.pdf";
  EXPECT_EQ(error("ExportPDFNative", {"<p>x</p>", target.string()}), "context is nil");
  withShell();
  EXPECT_EQ(error("ExportPDFNative", {"<p>x</p>", " "}), "no path");
  EXPECT_EQ(error("ExportPDFNative", {"", target.string()}), "empty content");
  EXPECT_EQ(ok("ExportPDFNative", {"<p>x</p>", target.string()})["path"], target.string());
  EXPECT_EQ(readText(target), "%PDF-1.5 <p>x</p>");
  shell.pdfAnswer = std::unexpected(std::string("printing failed: no space left on device"));
  EXPECT_EQ(error("ExportPDFNative", {"<p>y</p>", target.string()}), "printing failed: no space left on device");
  // The refusals for a missing context, a blank path and empty content stop before the shell; only
  // the successful job and the failed one were printed.
  EXPECT_EQ(shell.printed.size(), 2u);
}

// Holds the first job inside the shell on another thread, so that the second call surely overlaps
// it, then shows that the slot is free again once the first has ended.
TEST_F(ExportOperationsTest, ExportPdfNativeRunsOneJobAtATime) {
  withShell();
  std::promise<void> release;
  shell.printerBusy = release.get_future().share();
  const std::string first = (root() / "a.pdf").string();
  auto running = std::async(std::launch::async, [&] { return call("ExportPDFNative", {"<p>a</p>", first}); });
  // Without this wait, the second call could arrive before the first job has started and be
  // accepted.
  shell.printing.get_future().wait();
  EXPECT_EQ(error("ExportPDFNative", {"<p>b</p>", (root() / "b.pdf").string()}), "a PDF export is already running");
  // Has to come before running.get(), which would otherwise wait forever for the blocked job.
  release.set_value();
  EXPECT_EQ(running.get().value("success", false), true);
  // An empty future makes writePdf skip both the wait and the signal, which has already been used.
  shell.printerBusy = {};
  EXPECT_EQ(ok("ExportPDFNative", {"<p>c</p>", (root() / "c.pdf").string()})["path"], (root() / "c.pdf").string());
  // Jobs a and c; b was turned away before it reached the shell.
  EXPECT_EQ(shell.printed.size(), 2u);
}

}  // namespace
}  // namespace mathloom
