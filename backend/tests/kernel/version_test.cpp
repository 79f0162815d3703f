/*
 * Checks how the version is chosen: a non-empty override wins, then a productVersion that is a
 * non-empty string; an empty or numeric value, an info of another shape or text that is not JSON
 * gives dev.
 */
#include "kernel/version.h"

#include <gtest/gtest.h>

namespace mathloom {
namespace {

TEST(VersionTest, OverrideThenConfigurationThenDev) {
  const struct {
    const char* override_;
    const char* config;
    const char* version;
  } cases[] = {
      {"", R"({"info": {"productVersion": "1.0.2"}})", "1.0.2"},
      {"9.9.9", R"({"info": {"productVersion": "1.0.2"}})", "9.9.9"},
      {"", R"({"info": {"productVersion": ""}})", "dev"},
      {"", R"({"info": {"productVersion": 3}})", "dev"},
      {"", R"({"info": []})", "dev"},
      {"", "not json", "dev"},
  };
  for (const auto& c : cases) EXPECT_EQ(versionFrom(c.override_, c.config), c.version) << c.config;
  EXPECT_EQ(buildPlatform(), "linux");
}

}  // namespace
}  // namespace mathloom
