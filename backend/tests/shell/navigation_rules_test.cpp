/*
 * Runs classifyNavigation over a table of addresses, each with the user-gesture flag and the dev
 * server origin it is judged under, and compares the verdicts.
 */
#include "shell/navigation_rules.h"

#include <gtest/gtest.h>

namespace mathloom {
namespace {

TEST(NavigationRulesTest, OwnOriginStaysWebGoesOutOnlyOnAClick) {
  using enum NavigationVerdict;
  // An example.com page opens externally with a gesture and is refused without one; file: and
  // javascript: addresses are refused even with one. The port 51730 row guards against prefix
  // matching, since it begins with the whole text of the dev origin on 5173.
  const struct {
    std::string_view uri;
    bool gesture;
    std::string_view devOrigin;
    NavigationVerdict verdict;
  } cases[] = {
      {"mathloom-app://app/index.html#/note/1", false, "", Allow},
      {"about:blank", false, "", Allow},
      {"about:srcdoc", false, "", Allow},
      {"blob:mathloom-app://app/5c1e", false, "", Allow},
      {"blob:https://evil.example/5c1e", true, "", Refuse},
      {"https://example.com/help", true, "", OpenExternally},
      {"http://example.com/", true, "", OpenExternally},
      {"mailto:a@example.com", true, "", OpenExternally},
      {"https://example.com/", false, "", Refuse},
      {"file:///etc/passwd", true, "", Refuse},
      {"mathloom://auth/callback", true, "", Refuse},
      {"javascript:alert(1)", true, "", Refuse},
      {"mathloom-app://app.evil/", false, "", Refuse},
      {"http://localhost:5173/", false, "http://localhost:5173", Allow},
      {"http://localhost:5173/", true, "", OpenExternally},
      {"http://localhost:51730/", false, "http://localhost:5173", Refuse},
  };
  for (const auto& c : cases) EXPECT_EQ(classifyNavigation(c.uri, c.gesture, c.devOrigin), c.verdict) << c.uri;
}

}  // namespace
}  // namespace mathloom
