#pragma once
// Writes JSON in the exact form of the application's persistent files:
// two-space indentation, one member per line, no final line feed, "<", ">"
// and "&" escaped as \u003c \u003e \u0026, U+2028/U+2029 escaped, invalid
// UTF-8 replaced by U+FFFD, and numbers in their shortest round-trip form.
//
// Key order is the order the value holds: nlohmann::json keeps keys in
// ascending byte order, nlohmann::ordered_json in insertion (record) order.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace mathloom {

std::string writeJson(const nlohmann::json& value);
std::string writeJson(const nlohmann::ordered_json& value);

// Pieces for writers that lay out a record by hand in the same form: a
// string with its quotes, and a value whose nested lines are indented as if
// it stood `depth` levels deep.
void appendJsonString(std::string& out, std::string_view text);
void appendJsonValue(std::string& out, const nlohmann::json& value, int depth);

// The same for answers the page parses and never stores: in one line, with
// "<", ">" and "&" as they are (five bytes saved on each in the HTML of a
// library's previews and of a note's blocks). Strings and numbers are
// otherwise written as above.
void appendAnswerString(std::string& out, std::string_view text);
void appendAnswerValue(std::string& out, const nlohmann::json& value);

// The number form alone, exposed for tests.
std::string formatJsonNumber(double value);

}  // namespace mathloom
