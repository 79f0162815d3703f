#include "app/command_line.h"

#include <gtest/gtest.h>

namespace mathloom {
namespace {

TEST(CommandLineTest, OnlyUpdatedAndSchemeAddressesCount) {
  const struct {
    std::vector<std::string> args;
    bool updated;
    std::vector<std::string> addresses;
  } cases[] = {
      {{"/usr/bin/mathloom"}, false, {}},
      {{"--updated"}, true, {}},
      {{"mathloom", "x", "--updated", "y"}, true, {}},
      {{"mathloom", "--UPDATED", "--updated=1"}, false, {}},
      {{"mathloom", "mathloom://"}, false, {"mathloom://"}},
      {{"mathloom", "mathloom:/x/auth", "MATHLOOM://auth", "mathloom:/"}, false, {}},
      {{"mathloom", "mathloom://a", "--updated", "mathloom://b"}, true, {"mathloom://a", "mathloom://b"}},
  };
  for (const auto& c : cases) {
    const auto effects = walkCommandLine(c.args);
    EXPECT_EQ(effects.justUpdated, c.updated) << ::testing::PrintToString(c.args);
    EXPECT_EQ(effects.schemeAddresses, c.addresses) << ::testing::PrintToString(c.args);
  }
}

}  // namespace
}  // namespace mathloom
