#pragma once
// Reads untrusted JSON text (documents, the library index, preferences,
// bridge calls) without ever throwing: invalid UTF-8 inside strings becomes
// U+FFFD, and nesting deeper than kMaxJsonDepth is refused rather than
// risking the stack in later recursive walks.

#include <expected>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace mathloom {

inline constexpr int kMaxJsonDepth = 10000;

std::expected<nlohmann::json, std::string> parseJson(std::string_view text);
std::expected<nlohmann::ordered_json, std::string> parseOrderedJson(std::string_view text);

// Replaces every byte that is not part of a valid UTF-8 sequence by U+FFFD.
std::string toValidUtf8(std::string_view text);

}  // namespace mathloom
