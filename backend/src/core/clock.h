#pragma once
#include <chrono>
#include <string>

namespace mathloom {

using SystemTime = std::chrono::system_clock::time_point;

// RFC 3339 with whole seconds in local time and its numeric offset ("Z" for zero),
// the form of document and note-entry times.
std::string formatLocalRfc3339(SystemTime t);
// RFC 3339 with whole seconds in UTC ending in "Z", the form of folder times.
std::string formatUtcRfc3339(SystemTime t);
// The log's "2006-01-02 15:04:05.000" local time.
std::string formatLogTimestamp(SystemTime t);

inline std::string nowLocalRfc3339() { return formatLocalRfc3339(std::chrono::system_clock::now()); }
inline std::string nowUtcRfc3339() { return formatUtcRfc3339(std::chrono::system_clock::now()); }

}  // namespace mathloom
