/*
 * Compares release versions and cleans up their texts. Comparison trims both versions, splits them
 * at the dots and compares number by number; suffixes matter only when the numbers are equal.
 */
#include "update/version_rules.h"

#include <cstdint>
#include <vector>

namespace mathloom {

namespace {

std::vector<std::string_view> splitDots(std::string_view text) {
  std::vector<std::string_view> parts;
  while (true) {
    const auto dot = text.find('.');
    // Empty pieces are kept: "1..2" gives "1", "" and "2", and an empty text gives one empty
    // piece.
    parts.push_back(text.substr(0, dot));
    if (dot == std::string_view::npos) return parts;
    text.remove_prefix(dot + 1);
  }
}

// A plain decimal number that fits 64 bits, else 0.
std::int64_t componentValue(std::string_view part) {
  part = trimWhiteSpace(part);
  // Eighteen digits stay below the 64-bit limit of about 9.2e18, so the sum below cannot overflow.
  if (part.empty() || part.size() > 18) return 0;
  std::int64_t value = 0;
  for (const char c : part) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  return value;
}

bool hasSuffix(std::string_view version) { return version.find_first_of("-+") != std::string_view::npos; }

}  // namespace

// The result points into the caller's text and is valid only as long as that text.
std::string_view trimWhiteSpace(std::string_view text) {
  constexpr std::string_view space = " \t\r\n\f\v";
  const auto first = text.find_first_not_of(space);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

std::string trimVersion(std::string_view version) {
  version = trimWhiteSpace(version);
  if (version.starts_with('v')) version.remove_prefix(1);
  return std::string(version.substr(0, version.find_first_of("-+")));
}

int compareVersions(std::string_view a, std::string_view b) {
  // These strings must stay named variables, because the pieces split from them are views into
  // them.
  const std::string trimmedA = trimVersion(a), trimmedB = trimVersion(b);
  const auto left = splitDots(trimmedA);
  const auto right = splitDots(trimmedB);
  for (std::size_t i = 0; i < std::max(left.size(), right.size()); ++i) {
    const std::int64_t l = i < left.size() ? componentValue(left[i]) : 0;
    const std::int64_t r = i < right.size() ? componentValue(right[i]) : 0;
    if (l != r) return l < r ? -1 : 1;
  }
  return 0;
}

bool isNewerVersion(std::string_view current, std::string_view latest) {
  const int order = compareVersions(latest, current);
  if (order != 0) return order > 0;
  // From "1.0.3-rc1" to "1.0.3" is newer; from "1.0.3-rc1" to "1.0.3-rc2" is not.
  return !hasSuffix(latest) && hasSuffix(current);
}

bool isFileNameSafeVersion(std::string_view trimmed) {
  // The dot names would pass the character test below, so they are refused here.
  if (trimmed.empty() || trimmed == "." || trimmed == "..") return false;
  for (const char c : trimmed) {
    const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' ||
                    c == '+' || c == '-';
    if (!ok) return false;
  }
  return true;
}

}  // namespace mathloom
