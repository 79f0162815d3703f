// Which addresses the page may open in the system browser.

#include "shell/browser_open.h"

#include <gtest/gtest.h>

namespace mathloom {
namespace {

TEST(BrowserOpen, OpensOnlyWebAndMailAddresses) {
  const std::pair<const char*, bool> cases[] = {
      {"https://mathloom.example/terms.html", true}, {"http://x.example", true}, {"HTTPS://X.EXAMPLE", true},
      {"mailto:support@mathloom.example", true},     {"https://", false},        {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},                {"mathloom://callback", false}, {"", false},
  };
  for (const auto& [url, allowed] : cases) EXPECT_EQ(isBrowserAddress(url), allowed) << url;
}

}  // namespace
}  // namespace mathloom
