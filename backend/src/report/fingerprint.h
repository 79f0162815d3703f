#pragma once
#include <string>
#include <string_view>

namespace mathloom {

// 16 lowercase hex digits: the first 8 bytes of SHA-256 over `text`.
std::string fingerprintOf(std::string_view text);

// The fingerprint of a report: kind, feature and the first line of the
// trimmed message joined with "|", taken before anything is scrubbed or cut,
// so that the same failure merges however its details vary in later lines.
std::string reportFingerprint(std::string_view kind, std::string_view feature, std::string_view message);

// `text` without leading and trailing white space.
std::string_view trimSpace(std::string_view text);

}  // namespace mathloom
