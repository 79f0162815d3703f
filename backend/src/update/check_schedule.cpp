/*
 * Decides from a stored time stamp and the running version whether an automatic update check
 * should happen. The stored text is parsed strictly into a UTC time point, and a stamp that does
 * not parse counts like a missing one, so a damaged preference leads to a check rather than to
 * none. No state is kept here; the caller passes in the current time.
 */
#include "update/check_schedule.h"

namespace mathloom {

namespace {

// The out value is overwritten even when a later character fails, so it may be read only after a
// true answer.
bool digits(std::string_view text, std::size_t at, std::size_t count, int& out) {
  if (at + count > text.size()) return false;
  out = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    out = out * 10 + (text[i] - '0');
  }
  return true;
}

}  // namespace

bool updateChecksEnabled(bool justUpdated, std::string_view runningVersion) {
  return !justUpdated && runningVersion.find("dev") == std::string_view::npos;
}

std::optional<SystemTime> parseRfc3339(std::string_view t) {
  int year, month, day, hour, minute, second;
  // The size test stands before the first plain index, so t[4] up to t[19] are within the text.
  if (!digits(t, 0, 4, year) || t.size() < 20 || t[4] != '-' || !digits(t, 5, 2, month) || t[7] != '-' ||
      !digits(t, 8, 2, day) || (t[10] != 'T' && t[10] != 't') || !digits(t, 11, 2, hour) || t[13] != ':' ||
      !digits(t, 14, 2, minute) || t[16] != ':' || !digits(t, 17, 2, second))
    return std::nullopt;
  std::size_t at = 19;
  if (t[at] == '.') {
    ++at;
    while (at < t.size() && t[at] >= '0' && t[at] <= '9') ++at;
  }
  int offsetMinutes = 0;
  if (at < t.size() && (t[at] == 'Z' || t[at] == 'z')) {
    ++at;
  } else if (at < t.size() && (t[at] == '+' || t[at] == '-')) {
    int oh, om;
    if (!digits(t, at + 1, 2, oh) || at + 3 >= t.size() || t[at + 3] != ':' || !digits(t, at + 4, 2, om))
      return std::nullopt;
    offsetMinutes = (oh * 60 + om) * (t[at] == '-' ? -1 : 1);
    at += 6;
  } else {
    return std::nullopt;
  }
  if (at != t.size()) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                         std::chrono::day(static_cast<unsigned>(day))};
  if (!date.ok() || hour > 23 || minute > 59 || second > 60) return std::nullopt;
  const auto local = std::chrono::sys_days(date) + std::chrono::hours(hour) + std::chrono::minutes(minute) +
                     std::chrono::seconds(second);
  // The offset says how far local time is ahead of UTC, hence the subtraction: 03:04:05+01:00
  // gives 60 minutes and 02:04:05 UTC.
  return SystemTime(local - std::chrono::minutes(offsetMinutes));
}

bool automaticCheckDue(std::string_view lastCheckAt, SystemTime now) {
  if (lastCheckAt.empty()) return true;
  const auto last = parseRfc3339(lastCheckAt);
  if (!last) return true;
  // A future stamp makes the difference below negative, which would read as not due.
  if (*last > now) return true;
  return now - *last >= kAutomaticCheckInterval;
}

}  // namespace mathloom
