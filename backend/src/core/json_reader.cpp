#include "core/json_reader.h"

#include "core/utf8.h"

namespace mathloom {
namespace {

// Nesting depth outside strings; cheap enough to run before every parse.
bool nestingWithinLimit(std::string_view s) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return false;
    } else if (c == ']' || c == '}') --depth;
  }
  return true;
}

template <class Json>
std::expected<Json, std::string> parseAs(std::string_view text) {
  std::string clean = toValidUtf8(text);
  if (!nestingWithinLimit(clean)) return std::unexpected("exceeded max depth");
  Json value = Json::parse(clean, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) {
    // Parse again with exceptions only to obtain the parser's message.
    try {
      const Json unused = Json::parse(clean);
      (void)unused;
    } catch (const std::exception& e) {
      return std::unexpected(std::string(e.what()));
    }
    return std::unexpected("invalid JSON");
  }
  return value;
}

}  // namespace

std::string toValidUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = utf8SequenceLength(text, i);
    if (n == 0) {
      out += "\xEF\xBF\xBD";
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
