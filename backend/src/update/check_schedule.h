#pragma once
// When the one automatic update check of a run happens.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "core/clock.h"

namespace mathloom {

inline constexpr std::chrono::hours kAutomaticCheckInterval{12};

// Whether automatic checks run at all: not right after an update ("--updated")
// and not in development versions (any version containing "dev").
bool updateChecksEnabled(bool justUpdated, std::string_view runningVersion);

// Whether the automatic check is due, given the preference
// "lastUpdateCheckAt": yes when it is empty, unreadable, at least 12 hours
// old, or in the future (a clock set back must not stop checks for good).
bool automaticCheckDue(std::string_view lastCheckAt, SystemTime now);

// "2026-01-02T03:04:05+01:00" / "...Z" (fractions of a second allowed).
std::optional<SystemTime> parseRfc3339(std::string_view text);

}  // namespace mathloom
