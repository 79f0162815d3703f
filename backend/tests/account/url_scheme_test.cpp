/*
 * Checks the desktop entry that makes the executable the handler for mathloom addresses.
 * urlHandlerEntryText turns a path into the entry's text, or into nothing for a path with a line
 * break or tab, and registerUrlScheme writes such an entry under the home folder.
 */
#include "account/url_scheme.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace mathloom {
namespace {

struct ExecCase {
  const char* name;
  std::string path;
  std::string exec;
};

// The two layers apply in order: one backslash in the path becomes two inside the quotes and four
// in the file, while a double quote gains one backslash and ends up with two.
TEST(UrlHandlerEntry, QuotesAndEscapesTheExecutablePath) {
  // Inside the quotes '"', '`', '$' and '\' take a backslash, '%' is
  // doubled, and the key file's escaping doubles each backslash again.
  const ExecCase cases[] = {
      {"plain", "/usr/bin/mathloom", R"(Exec="/usr/bin/mathloom" %u)"},
      {"spaces", "/opt/My Apps/mathloom", R"(Exec="/opt/My Apps/mathloom" %u)"},
      {"quotes", R"(/opt/say "hi"/mathloom)", R"(Exec="/opt/say \\"hi\\"/mathloom" %u)"},
      {"dollar and backtick", "/opt/$HOME`x`/mathloom", R"(Exec="/opt/\\$HOME\\`x\\`/mathloom" %u)"},
      {"percent", "/opt/100%u/mathloom", R"(Exec="/opt/100%%u/mathloom" %u)"},
      {"backslash", R"(/opt/a\b/mathloom)", R"(Exec="/opt/a\\\\b/mathloom" %u)"},
  };
  for (const auto& c : cases) {
    const auto text = urlHandlerEntryText(c.path);
    ASSERT_TRUE(text.has_value()) << c.name;
    // The newlines on both sides make the whole Exec line match, not just a part of it.
    EXPECT_NE(text->find("\n" + c.exec + "\n"), std::string::npos) << c.name << "\n" << *text;
    EXPECT_NE(text->find("\nMimeType=x-scheme-handler/mathloom;\n"), std::string::npos) << c.name;
    EXPECT_TRUE(text->starts_with("[Desktop Entry]\n")) << c.name;
  }
}

TEST(UrlHandlerEntry, RefusesPathsWithLineBreaks) {
  EXPECT_FALSE(urlHandlerEntryText("/opt/x\nExec=/bin/evil").has_value());
  EXPECT_FALSE(urlHandlerEntryText("/opt/x\ty").has_value());
}

class UrlSchemeTest : public testing::TempHomeTest {};

TEST_F(UrlSchemeTest, StartUpWritesTheEntryForThisExecutable) {
  const fs::path entry = home() / ".local/share/applications" / kUrlHandlerEntryName;
  // An entry already in place shows that registration overwrites it.
  testing::writeText(entry, "stale");
  registerUrlScheme();
  const std::string text = testing::readText(entry);
  // registerUrlScheme runs inside the test process, so the expected path is the test binary's own.
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  EXPECT_NE(text.find("\nExec=\"" + self + "\" %u\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace mathloom
