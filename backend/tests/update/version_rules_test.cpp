/*
 * Pins the rules that decide whether a release is newer, whether its version may become part of a
 * file name, and when an automatic check is due. Tables pair each input with its result, and most
 * rows are edge cases. The schedule tests use a fixed current time, so they do not depend on the
 * clock.
 */
#include "update/version_rules.h"

#include <gtest/gtest.h>

#include "update/check_schedule.h"

namespace mathloom {
namespace {

// One lower-case "v" is removed, so "vv1" keeps its second one and "V1.0.3" stays whole.
// Everything from the first "-" or "+" is cut.
TEST(VersionRules, TrimVersion) {
  const struct { const char* in; const char* out; } cases[] = {
      {" 1.0.3 ", "1.0.3"},       {"v1.0.3", "1.0.3"},         {"V1.0.3", "V1.0.3"},
      {"v1.0.3-beta+7", "1.0.3"}, {"1.0.3+build.7", "1.0.3"},  {"vv1", "v1"},
      {"", ""},                   {"-rc1", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(trimVersion(c.in), c.out) << c.in;
}

// Parts compare as numbers, so 10 is above 9. Missing, empty, non-numeric and too large parts
// count as 0.
TEST(VersionRules, CompareVersions) {
  const struct { const char* a; const char* b; int order; } cases[] = {
      {"1.2", "1.2.0", 0},         {"v1.2.0-beta", "1.2", 0},  {"1.0.10", "1.0.9", 1},
      {"1.0.9", "1.0.10", -1},     {"2", "1.99.99", 1},        {"1.x.3", "1.0.3", 0},
      {" 1.0.3 ", "1.0.3", 0},     {"1.0.3", "1.0.4", -1},     {"99999999999999999999", "0", 0},
      {"1..2", "1.0.2", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(compareVersions(c.a, c.b), c.order) << c.a << " vs " << c.b;
}

// With equal numbers, a plain release is newer than a current version with a suffix. Two different
// suffixes are not ranked: rc1 to rc2 is no update.
TEST(VersionRules, IsNewerVersion) {
  const struct { const char* current; const char* latest; bool newer; } cases[] = {
      {"1.0.2", "1.0.3", true},      {"1.0.2", "v1.0.2", false},      {"1.0.2-beta", "1.0.2", true},
      {"1.0.2-rc1", "1.0.2-rc2", false}, {"1.0.2", "1.0.2", false},   {"1.0.3", "1.0.2", false},
      {"1.0.2+5", "1.0.2", true},    {"1.0.2", "1.0.2-rc1", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isNewerVersion(c.current, c.latest), c.newer) << c.current << " -> " << c.latest;
}

// The version becomes part of the installer's file name, so separators, spaces and bare dots are
// refused.
TEST(VersionRules, OnlyPlainVersionsNameAFile) {
  for (const char* ok : {"1.0.3", "2.0.0+git.abc", "1.0-x"}) EXPECT_TRUE(isFileNameSafeVersion(ok)) << ok;
  for (const char* bad : {"", ".", "..", "../../x", "1.0/evil", "1 0", "1.0\n", "1.0;rm"})
    EXPECT_FALSE(isFileNameSafeVersion(bad)) << bad;
}

TEST(CheckSchedule, AutomaticCheckDue) {
  const SystemTime now = *parseRfc3339("2026-06-01T12:00:00Z");
  // The limit lies between 11 and 13 hours. 13:00+02:00 is 11:00 UTC, one hour before `now`. An
  // unreadable time counts as due.
  const struct { const char* last; bool due; } cases[] = {
      {"", true},
      {"not a time", true},
      {"2026-06-01T01:00:00Z", false},        // 11 hours ago
      {"2026-05-31T23:00:00Z", true},         // 13 hours ago
      {"2026-06-01T13:00:00+02:00", false},   // 1 hour ago, written with an offset
      {"2026-06-02T12:00:00Z", true},         // in the future: the clock was set back
  };
  for (const auto& c : cases) EXPECT_EQ(automaticCheckDue(c.last, now), c.due) << c.last;
}

TEST(CheckSchedule, DisabledAfterAnUpdateAndForDevelopmentVersions) {
  // Either condition turns checks off: the flag, or a development version such as "0.9.0-dev".
  EXPECT_TRUE(updateChecksEnabled(false, "1.0.2"));
  EXPECT_FALSE(updateChecksEnabled(true, "1.0.2"));
  EXPECT_FALSE(updateChecksEnabled(false, "0.9.0-dev"));
  EXPECT_FALSE(updateChecksEnabled(false, "dev"));
}

TEST(CheckSchedule, ParsesRfc3339) {
  // 04:04:05 at +01:00 is 03:04:05 UTC. Fractions of a second are dropped.
  EXPECT_EQ(parseRfc3339("2026-01-02T03:04:05Z"), parseRfc3339("2026-01-02T04:04:05+01:00"));
  EXPECT_EQ(parseRfc3339("2026-01-02T03:04:05.250Z"), parseRfc3339("2026-01-02T03:04:05Z"));
  // Refused are a missing time, month 13, a missing zone and an offset without its colon.
  for (const char* bad : {"2026-01-02", "2026-13-02T03:04:05Z", "2026-01-02T03:04:05", "2026-01-02T03:04:05+0100"})
    EXPECT_FALSE(parseRfc3339(bad).has_value()) << bad;
}

}  // namespace
}  // namespace mathloom
