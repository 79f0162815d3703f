/*
 * Formats time points as text by splitting them into calendar fields, local or UTC, and sharing
 * one date-time layout that differs only in its separator. The zone suffix or the milliseconds are
 * appended afterwards.
 */
#include "core/clock.h"

#include <cstdio>
#include <ctime>

namespace mathloom {
namespace {

std::tm localParts(std::time_t secs) {
  std::tm parts{};
  localtime_r(&secs, &parts);
  return parts;
}

std::string formatDateTime(const std::tm& p, char separator) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d%c%02d:%02d:%02d", p.tm_year + 1900, p.tm_mon + 1, p.tm_mday,
                separator, p.tm_hour, p.tm_min, p.tm_sec);
  return buf;
}

}  // namespace

std::string formatLocalRfc3339(SystemTime t) {
  const std::time_t secs = std::chrono::system_clock::to_time_t(t);
  const std::tm p = localParts(secs);
  std::string out = formatDateTime(p, 'T');
  const long offset = p.tm_gmtoff;
  if (offset == 0) return out + "Z";
  // The sign is taken off first so that division and remainder stay positive: -12600 seconds gives
  // 210 minutes and "-03:30".
  const long minutes = (offset < 0 ? -offset : offset) / 60;
  char zone[32];
  std::snprintf(zone, sizeof zone, "%c%02ld:%02ld", offset < 0 ? '-' : '+', minutes / 60, minutes % 60);
  return out + zone;
}

std::string formatUtcRfc3339(SystemTime t) {
  const std::time_t secs = std::chrono::system_clock::to_time_t(t);
  std::tm p{};
  gmtime_r(&secs, &p);
  return formatDateTime(p, 'T') + "Z";
}

std::string formatLogTimestamp(SystemTime t) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
  // Division truncates toward zero, so times before 1970 need rounding down: -1 ms becomes second
  // -1 with 999 ms, not second 0 with a negative fraction.
  const std::time_t secs = static_cast<std::time_t>(ms / 1000 - (ms % 1000 < 0 ? 1 : 0));
  const int millis = static_cast<int>(((ms % 1000) + 1000) % 1000);
  char buf[16];
  std::snprintf(buf, sizeof buf, ".%03d", millis);
  return formatDateTime(localParts(secs), ' ') + buf;
}

}  // namespace mathloom
