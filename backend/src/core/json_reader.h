#pragma once
// Reads untrusted JSON text (documents, the library index, preferences,
// bridge calls) into a tree without ever throwing, by the rules of
// JsonCursor: the same texts are accepted whether a file is walked in place
// or built into a tree.

#include <expected>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "core/json_cursor.h"

namespace mathloom {

std::expected<nlohmann::json, std::string> parseJson(std::string_view text);
std::expected<nlohmann::ordered_json, std::string> parseOrderedJson(std::string_view text);

// The next value at the cursor as a tree; false (with the cursor failed)
// when it is not well formed.
bool readJsonValue(JsonCursor& in, nlohmann::json& out);

// Turns a reference ("@name", see JsonCursor::readReference) into the value
// it stands for.
using ResolveReference = std::function<void(std::string_view name, nlohmann::json& out)>;

// The same, where any value may also be a reference, handed to `resolve`.
bool readJsonValue(JsonCursor& in, nlohmann::json& out, const ResolveReference& resolve);

// Replaces every byte that is not part of a valid UTF-8 sequence by U+FFFD.
std::string toValidUtf8(std::string_view text);

}  // namespace mathloom
