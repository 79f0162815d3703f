/*
 * Builds JSON trees by pulling values from a JsonCursor. One recursive template, readValue,
 * switches on the kind the cursor reports, fills the output and recurses for elements and members.
 * Failure travels back as false while the reason stays in the cursor, where parseAs picks it up as
 * the error text. The same template serves sorted and insertion-ordered trees, with or without
 * references. Separately, toValidUtf8 repairs raw text byte by byte.
 */
#include "core/json_reader.h"

#include <charconv>

#include "core/utf8.h"

namespace mathloom {
namespace {

template <class Json>
bool readNumberValue(JsonCursor& in, Json& out) {
  std::string_view token;
  if (!in.readNumber(token)) return false;
  const char* first = token.data();
  const char* last = token.data() + token.size();
  // A token with a point or exponent is a double even when whole, so 1.0 and 1e3 skip the integer
  // path. An integer too large for its type makes from_chars report an error and falls through:
  // 18446744073709551616 is stored as a double.
  if (token.find_first_of(".eE") == std::string_view::npos) {
    // Integers as the JSON library itself keeps them: negative ones signed,
    // others unsigned, and those beyond 64 bits as doubles.
    if (token.front() == '-') {
      std::int64_t v = 0;
      if (std::from_chars(first, last, v).ec == std::errc()) {
        out = v;
        return true;
      }
    } else {
      std::uint64_t v = 0;
      if (std::from_chars(first, last, v).ec == std::errc()) {
        out = v;
        return true;
      }
    }
  }
  out = *jsonNumberValue(token);  // the cursor has checked that it is in range
  return true;
}

// Plain JSON: everything but bridge calls, where "@" stays invalid.
struct NoReferences {};

template <class Json, class References>
bool readValue(JsonCursor& in, Json& out, const References& resolve) {
  using Kind = JsonCursor::Kind;
  switch (in.peek()) {
    case Kind::Null:
      out = nullptr;
      return in.readNull();
    case Kind::Boolean: {
      bool b = false;
      if (!in.readBoolean(b)) return false;
      out = b;
      return true;
    }
    case Kind::Number: return readNumberValue(in, out);
    case Kind::String: {
      std::string s;
      if (!in.readString(s)) return false;
      out = std::move(s);
      return true;
    }
    case Kind::Array:
      out = Json::array();
      if (!in.beginArray()) return false;
      while (in.nextElement()) {
        Json element;
        if (!readValue(in, element, resolve)) return false;
        out.push_back(std::move(element));
      }
      // The loop can also end because the input broke, so ok() decides whether the array is
      // complete.
      return in.ok();
    case Kind::Object:
      out = Json::object();
      if (!in.beginObject()) return false;
      for (std::string key; in.nextKey(key);) {
        Json member;
        if (!readValue(in, member, resolve)) return false;
        // emplace leaves an existing key alone, so the first duplicate wins: {"a":1,"a":2} gives a
        // = 1.
        out.emplace(std::move(key), std::move(member));
      }
      return in.ok();
    case Kind::Invalid:
      // With NoReferences this branch is not compiled, so an invalid start goes straight to
      // skipValue below.
      if constexpr (!std::is_same_v<References, NoReferences>) {
        if (std::string_view name; in.readReference(name)) {
          resolve(name, out);
          return true;
        }
      }
      break;
  }
  return in.skipValue();  // fails, recording why
}

template <class Json>
std::expected<Json, std::string> parseAs(std::string_view text) {
  JsonCursor in(text);
  Json value;
  if (!readValue(in, value, NoReferences{}) || !in.finished()) {
    return std::unexpected(std::string(in.error()));
  }
  return value;
}

}  // namespace

bool readJsonValue(JsonCursor& in, nlohmann::json& out) { return readValue(in, out, NoReferences{}); }

bool readJsonValue(JsonCursor& in, nlohmann::json& out, const ResolveReference& resolve) {
  return readValue(in, out, resolve);
}

std::string toValidUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = utf8SequenceLength(text, i);
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      // Advancing one byte retries at the next one, so a cut-off E2 82 yields two replacement
      // characters.
      ++i;
    } else {
      out.append(text.substr(i, n));
      i += n;
    }
  }
  return out;
}

std::expected<nlohmann::json, std::string> parseJson(std::string_view text) { return parseAs<nlohmann::json>(text); }

std::expected<nlohmann::ordered_json, std::string> parseOrderedJson(std::string_view text) {
  return parseAs<nlohmann::ordered_json>(text);
}

}  // namespace mathloom
