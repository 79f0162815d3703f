#include "core/json_writer.h"

#include "core/plain_run.h"
#include "core/utf8.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace mathloom {
namespace {

constexpr const char* kHex = "0123456789abcdef";

void appendUnicodeEscape(std::string& out, unsigned code) {
  out += "\\u";
  out += kHex[(code >> 12) & 0xF];
  out += kHex[(code >> 8) & 0xF];
  out += kHex[(code >> 4) & 0xF];
  out += kHex[code & 0xF];
}

// The two forms written: the application's files, exact to the byte (one
// member a line, "<", ">" and "&" escaped), and answers the page only parses,
// which need neither (five bytes saved on every "<" of a preview's HTML).
enum class Form { file, answer };

// Printable ASCII other than the escaped characters is copied as it is.
template <Form form>
constexpr bool isPlain(unsigned char c) {
  if (form == Form::file && (c == '<' || c == '>' || c == '&')) return false;
  return c >= 0x20 && c < 0x80 && c != '"' && c != '\\';
}

template <Form form>
std::size_t plainEnd(std::string_view s, std::size_t i) {
  const auto special = [](unsigned char c) { return !isPlain<form>(c); };
  if constexpr (form == Form::file) return plainRunEnd(s, i, "\"\\<>&", special);
  else return plainRunEnd(s, i, "\"\\", special);
}

template <Form form>
void appendString(std::string& out, std::string_view s) {
  out += '"';
  for (std::size_t i = 0; i < s.size();) {
    // Long texts (inline images) are mostly plain: copy such runs in one go.
    const std::size_t run = plainEnd<form>(s, i);
    if (run > i) {
      out.append(s, i, run - i);
      i = run;
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '<': case '>': case '&':
          if (form == Form::file) appendUnicodeEscape(out, c);
          else out += static_cast<char>(c);
          break;
        default:
          if (c < 0x20) appendUnicodeEscape(out, c);
          else out += static_cast<char>(c);
      }
      ++i;
      continue;
    }
    const std::size_t n = utf8SequenceLength(s, i);
    if (n == 0) {
      out += "\xEF\xBF\xBD";  // U+FFFD for each invalid byte
      ++i;
      continue;
    }
    // U+2028 and U+2029 (E2 80 A8 / E2 80 A9) break JavaScript string literals.
    if (n == 3 && c == 0xE2 && static_cast<unsigned char>(s[i + 1]) == 0x80 &&
        (static_cast<unsigned char>(s[i + 2]) == 0xA8 || static_cast<unsigned char>(s[i + 2]) == 0xA9)) {
      appendUnicodeEscape(out, static_cast<unsigned char>(s[i + 2]) == 0xA8 ? 0x2028 : 0x2029);
    } else {
      out.append(s.substr(i, n));
    }
    i += n;
  }
  out += '"';
}

// Files put every member and element on a line of its own, two spaces a level; answers are written in one line.
template <Form form>
void appendLineStart(std::string& out, int depth) {
  if constexpr (form == Form::file) {
    out += '\n';
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
  }
}

template <Form form, class Json>
void appendValue(std::string& out, const Json& v, int depth) {
  using nlohmann::detail::value_t;
  switch (v.type()) {
    case value_t::null: out += "null"; return;
    case value_t::boolean: out += v.template get<bool>() ? "true" : "false"; return;
    case value_t::string: appendString<form>(out, v.template get_ref<const std::string&>()); return;
    case value_t::number_integer: {
      const auto n = v.template get<std::int64_t>();
      // Values are numbers of double precision: integers beyond 2^53 print as doubles do.
      if (n > (std::int64_t{1} << 53) || n < -(std::int64_t{1} << 53)) out += formatJsonNumber(static_cast<double>(n));
      else out += std::to_string(n);
      return;
    }
    case value_t::number_unsigned: {
      const auto n = v.template get<std::uint64_t>();
      if (n > (std::uint64_t{1} << 53)) out += formatJsonNumber(static_cast<double>(n));
      else out += std::to_string(n);
      return;
    }
    case value_t::number_float: out += formatJsonNumber(v.template get<double>()); return;
    case value_t::array: {
      if (v.empty()) { out += "[]"; return; }
      out += '[';
      bool first = true;
      for (const auto& item : v) {
        if (!first) out += ',';
        first = false;
        appendLineStart<form>(out, depth + 1);
        appendValue<form>(out, item, depth + 1);
      }
      appendLineStart<form>(out, depth);
      out += ']';
      return;
    }
    case value_t::object: {
      if (v.empty()) { out += "{}"; return; }
      out += '{';
      bool first = true;
      for (auto it = v.begin(); it != v.end(); ++it) {
        if (!first) out += ',';
        first = false;
        appendLineStart<form>(out, depth + 1);
        appendString<form>(out, it.key());
        out += form == Form::file ? ": " : ":";
        appendValue<form>(out, it.value(), depth + 1);
      }
      appendLineStart<form>(out, depth);
      out += '}';
      return;
    }
    case value_t::binary:
    case value_t::discarded: out += "null"; return;
  }
}

}  // namespace

std::string formatJsonNumber(double value) {
  if (!std::isfinite(value)) return "null";
  // The shortest digits that read back to the same double, in scientific form.
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  const std::string sci(buf, res.ptr);
  const double magnitude = std::fabs(value);
  if (magnitude != 0 && (magnitude < 1e-6 || magnitude >= 1e21)) {
    std::string s = sci;
    // "1e-07" -> "1e-7": a single-digit negative exponent loses its padding zero.
    const auto n = s.size();
    if (n >= 4 && s[n - 4] == 'e' && s[n - 3] == '-' && s[n - 2] == '0') s.erase(n - 2, 1);
    return s;
  }
  // Lay the same digits out without an exponent, padding with zeros: exact
  // decimal expansions would print digits that the double does not carry.
  const auto e = sci.find('e');
  const bool negative = sci[0] == '-';
  std::string digits;
  for (std::size_t i = negative ? 1 : 0; i < e; ++i)
    if (sci[i] != '.') digits += sci[i];
  const int exponent = std::stoi(sci.substr(e + 1));
  std::string out = negative ? "-" : "";
  const int pointAt = exponent + 1;  // digits before the decimal point
  if (pointAt <= 0) {
    out += "0." + std::string(static_cast<std::size_t>(-pointAt), '0') + digits;
  } else if (static_cast<std::size_t>(pointAt) >= digits.size()) {
    out += digits + std::string(static_cast<std::size_t>(pointAt) - digits.size(), '0');
  } else {
    out += digits.substr(0, static_cast<std::size_t>(pointAt)) + "." + digits.substr(static_cast<std::size_t>(pointAt));
  }
  return out;
}

void appendJsonString(std::string& out, std::string_view text) { appendString<Form::file>(out, text); }

void appendJsonValue(std::string& out, const nlohmann::json& value, int depth) {
  appendValue<Form::file>(out, value, depth);
}

void appendAnswerString(std::string& out, std::string_view text) { appendString<Form::answer>(out, text); }

void appendAnswerValue(std::string& out, const nlohmann::json& value) { appendValue<Form::answer>(out, value, 0); }

std::string writeJson(const nlohmann::json& value) {
  std::string out;
  appendValue<Form::file>(out, value, 0);
  return out;
}

std::string writeJson(const nlohmann::ordered_json& value) {
  std::string out;
  appendValue<Form::file>(out, value, 0);
  return out;
}

}  // namespace mathloom
