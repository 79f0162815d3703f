/*
 * Reads JSON from a text view in one forward pass, without building a tree. Callers ask peek() for
 * the next kind, then call the matching read or begin method; containers are walked with nextKey
 * or nextElement until these answer false. All steps share the position, the depth and a failure
 * flag that stays set once raised. The text is not copied, so it must outlive the cursor and the
 * tokens and names it hands out.
 */
#include "core/json_cursor.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/plain_run.h"
#include "core/utf8.h"

namespace mathloom {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isReferenceByte(char c) {
  return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The branches pick one to four bytes by the size of the code point; U+00E9, for instance, becomes
// C3 A9. Surrogates must be resolved by the caller, since nothing here rejects them.
void appendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Bytes that end a plain run inside a string.
bool isSpecial(unsigned char c) { return c == '"' || c == '\\' || c < 0x20 || c >= 0x80; }

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
// Up to this many keys an object is checked for duplicates by a plain scan; beyond it a hash set
// takes over.
constexpr std::size_t kFewKeys = 32;

// Clamping exponents to this bound keeps the sum of magnitude and exponent in underflows() from
// overflowing, while leaving them far larger than the digit count of a realistic token.
constexpr long long kExponentBound = 1'000'000'000'000LL;

// A number token whose double value is out of range: true when it is so
// small that it reads as zero (as strtod would have it), false when it is
// too large to represent.
bool underflows(std::string_view token) {
  const std::size_t exponentAt = token.find_first_of("eE");
  const std::string_view mantissa = token.substr(0, exponentAt);
  long long exponent = 0;
  if (exponentAt != std::string_view::npos) {
    std::string_view e = token.substr(exponentAt + 1);
    // from_chars does not accept a leading plus sign, although JSON allows one in an exponent.
    if (!e.empty() && e.front() == '+') e.remove_prefix(1);
    if (std::from_chars(e.data(), e.data() + e.size(), exponent).ec != std::errc())
      return !e.empty() && e.front() == '-';  // an exponent too long to hold
    exponent = std::clamp(exponent, -kExponentBound, kExponentBound);
  }
  // The position of the first significant digit relative to the decimal point.
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  const std::size_t firstDigit = mantissa.find_first_of("123456789");
  if (firstDigit == std::string_view::npos) return true;
  // Counts how far the first nonzero digit lies from the decimal point: "12" gives 2 and "0.001"
  // gives -2. Adding the exponent shows the direction of the range error: "0.001e-400" sums to
  // -402, too small, and "12e400" to 402, too large.
  const long long magnitude = firstDigit < point ? static_cast<long long>(point - firstDigit)
                                                 : -static_cast<long long>(firstDigit - point - 1);
  return magnitude + exponent < 0;
}

}  // namespace

bool isReferenceName(std::string_view name) {
  return !name.empty() && name.size() <= kMaxReferenceName && std::ranges::all_of(name, isReferenceByte);
}

std::optional<double> jsonNumberValue(std::string_view token) {
  double v = 0;
  const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), v);
  // from_chars reports too small and too large with the same error and leaves v unchanged, so the
  // token itself has to decide. The sign survives as -0.0.
  if (ec == std::errc::result_out_of_range && underflows(token)) return token.front() == '-' ? -0.0 : 0.0;
  if (ec != std::errc() || end != token.data() + token.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

JsonCursor::JsonCursor(std::string_view text) : text_(text) {
  // Starting past the mark means offset() counts its three bytes too.
  if (text_.starts_with(kByteOrderMark)) pos_ = kByteOrderMark.size();
}

bool JsonCursor::fail(std::string_view reason) {
  // Only the first reason is kept. Callers can therefore call fail() again on the way out without
  // hiding, say, "nested too deeply" behind the general message.
  if (ok_) error_ = reason;
  ok_ = false;
  return false;
}

void JsonCursor::skipSpace() {
  while (pos_ < text_.size() && isSpace(text_[pos_])) ++pos_;
}

JsonCursor::Kind JsonCursor::peek() {
  // Invalid covers a failed cursor, the end of the text and an unknown character alike. Peeking
  // does not itself record a failure.
  if (!ok_) return Kind::Invalid;
  skipSpace();
  if (pos_ >= text_.size()) return Kind::Invalid;
  switch (text_[pos_]) {
    case 'n': return Kind::Null;
    case 't': case 'f': return Kind::Boolean;
    case '"': return Kind::String;
    case '[': return Kind::Array;
    case '{': return Kind::Object;
    default: return (text_[pos_] == '-' || isDigit(text_[pos_])) ? Kind::Number : Kind::Invalid;
  }
}

bool JsonCursor::literal(std::string_view word) {
  // What follows the word is not checked here: "nullx" passes, and the next structural step or
  // finished() then refuses the "x".
  if (text_.substr(pos_, word.size()) != word) return fail();
  pos_ += word.size();
  return true;
}

bool JsonCursor::readNull() { return peek() == Kind::Null && literal("null"); }

bool JsonCursor::readBoolean(bool& out) {
  if (peek() != Kind::Boolean) return false;
  out = text_[pos_] == 't';
  return literal(out ? "true" : "false");
}

bool JsonCursor::readString(std::string& out) {
  out.clear();
  return peek() == Kind::String && scanString(&out);
}

// A null out means the string is checked but not stored, which is how skipValue() passes over long
// strings without copying them. The cursor must be on the opening quote.
bool JsonCursor::scanString(std::string* out) {
  ++pos_;  // the opening quote
  const std::size_t n = text_.size();
  while (pos_ < n) {
    const std::size_t run = plainRunEnd(text_, pos_, "\"\\", isSpecial);
    if (out) out->append(text_.data() + pos_, run - pos_);
    pos_ = run;
    if (pos_ >= n) break;
    const auto c = static_cast<unsigned char>(text_[pos_]);
    if (c == '"') {
      ++pos_;
      return true;
    }
    if (c < 0x20) return fail();
    if (c >= 0x80) {
      const std::size_t len = utf8SequenceLength(text_, pos_);
      if (out) {
        // A length of 0 marks a byte that starts no valid sequence. It yields one replacement
        // character and a step of one byte, so the loop keeps advancing.
        if (len == 0) out->append(kReplacement);
        else out->append(text_.data() + pos_, len);
      }
      pos_ += len == 0 ? 1 : len;
      continue;
    }
    // An escape.
    if (pos_ + 1 >= n) return fail();
    const char e = text_[pos_ + 1];
    pos_ += 2;
    char plain = 0;
    switch (e) {
      case '"': plain = '"'; break;
      case '\\': plain = '\\'; break;
      case '/': plain = '/'; break;
      case 'b': plain = '\b'; break;
      case 'f': plain = '\f'; break;
      case 'n': plain = '\n'; break;
      case 'r': plain = '\r'; break;
      case 't': plain = '\t'; break;
      case 'u': break;
      default: return fail();
    }
    if (e != 'u') {
      if (out) *out += plain;
      continue;
    }
    // Moves the position only after all four digits have been accepted.
    const auto hex4 = [&](std::uint32_t& v) {
      if (pos_ + 4 > n) return false;
      v = 0;
      for (int i = 0; i < 4; ++i) {
        const int h = hexValue(text_[pos_ + static_cast<std::size_t>(i)]);
        if (h < 0) return false;
        v = v * 16 + static_cast<std::uint32_t>(h);
      }
      pos_ += 4;
      return true;
    };
    std::uint32_t code = 0;
    if (!hex4(code)) return fail();
    if (code >= 0xD800 && code <= 0xDFFF) {
      // A surrogate counts only as the high half directly followed by an
      // escaped low half; any other is a broken character and reads as
      // U+FFFD, like invalid UTF-8. What follows a lone high half is read
      // on its own.
      const std::size_t afterFirst = pos_;
      std::uint32_t low = 0;
      const bool paired = code <= 0xDBFF && text_.substr(pos_, 2) == "\\u" && (pos_ += 2, hex4(low)) &&
                          low >= 0xDC00 && low <= 0xDFFF;
      if (!paired) {
        pos_ = afterFirst;
        if (out) out->append(kReplacement);
        continue;
      }
      // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200, which is U+1F600.
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    if (out) appendUtf8(*out, code);
  }
  return fail();  // no closing quote
}

bool JsonCursor::scanNumber(std::string_view* token) {
  const std::size_t start = pos_;
  const std::size_t n = text_.size();
  if (pos_ < n && text_[pos_] == '-') ++pos_;
  if (pos_ >= n || !isDigit(text_[pos_])) return fail();
  // A leading zero ends the integer part, so "012" yields the token "0" and the step after it
  // fails on "1".
  if (text_[pos_] == '0') ++pos_;
  else while (pos_ < n && isDigit(text_[pos_])) ++pos_;
  if (pos_ < n && text_[pos_] == '.') {
    ++pos_;
    if (pos_ >= n || !isDigit(text_[pos_])) return fail();
    while (pos_ < n && isDigit(text_[pos_])) ++pos_;
  }
  if (pos_ < n && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
    ++pos_;
    if (pos_ < n && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
    if (pos_ >= n || !isDigit(text_[pos_])) return fail();
    while (pos_ < n && isDigit(text_[pos_])) ++pos_;
  }
  const std::string_view number = text_.substr(start, pos_ - start);
  // Every number must read as a double (integers beyond 64 bits are held as
  // one), so a huge exponent is refused here as in every other reader.
  if (!jsonNumberValue(number)) return fail("number out of range");
  if (token) *token = number;
  return true;
}

bool JsonCursor::readNumber(std::string_view& token) {
  // Unlike readNull, readBoolean and readString, a value of another kind makes the cursor fail
  // here, and in readInteger() through it.
  return peek() == Kind::Number ? scanNumber(&token) : fail();
}

bool JsonCursor::readInteger(std::int64_t& out) {
  std::string_view token;
  if (!readNumber(token)) return false;
  // Decided by spelling, not by value: "1e3" and "2.0" are refused although both are whole
  // numbers.
  if (token.find_first_of(".eE") != std::string_view::npos) return fail();
  const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), out);
  if (ec != std::errc() || end != token.data() + token.size()) return fail();
  return true;
}

bool JsonCursor::readReference(std::string_view& name) {
  if (!ok_) return false;
  skipSpace();
  if (pos_ >= text_.size() || text_[pos_] != '@') return false;
  const std::size_t start = pos_ + 1;
  std::size_t end = start;
  while (end < text_.size() && isReferenceByte(text_[end])) ++end;
  // An empty or overlong name is a real failure, since the "@" has already shown what was meant.
  // The cursor moves only on success.
  if (!isReferenceName(text_.substr(start, end - start))) return fail();
  name = text_.substr(start, end - start);
  pos_ = end;
  return true;
}

// Recursion is bounded because each nested container goes through open(), which enforces the depth
// limit. Skipped objects get the same duplicate key check as those that are read.
bool JsonCursor::skipValue() {
  switch (peek()) {
    case Kind::Null: return literal("null");
    case Kind::Boolean: return text_[pos_] == 't' ? literal("true") : literal("false");
    case Kind::Number: return scanNumber(nullptr);
    case Kind::String: return scanString(nullptr);
    case Kind::Array:
      if (!beginArray()) return false;
      while (nextElement())
        if (!skipValue()) return false;
      // The loop ends both at the closing bracket and on a failure; ok_ tells them apart.
      return ok_;
    case Kind::Object:
      if (!beginObject()) return false;
      for (std::string key; nextKey(key);)
        if (!skipValue()) return false;
      return ok_;
    case Kind::Invalid: return fail();
  }
  return fail();
}

// Enters the container at the cursor.
bool JsonCursor::open() {
  if (depth_ >= kMaxJsonDepth) return fail("nested too deeply");
  ++depth_;
  ++pos_;
  // One flag serves all depths. nextMember() clears it before an inner container can open, so once
  // that container closes, the outer one correctly expects a comma.
  first_ = true;
  return true;
}

bool JsonCursor::beginObject() {
  if (peek() != Kind::Object || !open()) return fail();
  // Slots are indexed by depth, arrays included, so an object inside an array leaves the array's
  // slot unused. Growing the vector can move its elements, so references into it must not be kept
  // across a nested beginObject().
  if (keys_.size() < static_cast<std::size_t>(depth_)) keys_.resize(static_cast<std::size_t>(depth_));
  auto& seen = keys_[static_cast<std::size_t>(depth_ - 1)];
  seen.few.clear();
  seen.many.clear();
  return true;
}

bool JsonCursor::beginArray() { return peek() == Kind::Array && open() ? true : fail(); }

bool JsonCursor::rememberKey(const std::string& key) {
  auto& seen = keys_[static_cast<std::size_t>(depth_ - 1)];
  if (seen.few.size() < kFewKeys) {
    for (const auto& k : seen.few)
      if (k == key) return fail("duplicate key");
    seen.few.push_back(key);
    return true;
  }
  // The 33rd key copies the first 32 into the set. The short list then stays full, which sends
  // later keys of this object straight here.
  if (seen.many.empty()) seen.many.insert(seen.few.begin(), seen.few.end());
  return seen.many.insert(key).second ? true : fail("duplicate key");
}

// Consumes the separator before the next member, or the closing bracket.
bool JsonCursor::nextMember(char close) {
  if (!ok_) return false;
  skipSpace();
  if (pos_ >= text_.size()) return fail();
  const bool first = first_;
  first_ = false;
  // Closing restores the outer depth, and with it the outer object's list of seen keys.
  if (text_[pos_] == close) {
    ++pos_;
    --depth_;
    return false;
  }
  if (!first) {
    if (text_[pos_] != ',') return fail();
    ++pos_;
    skipSpace();
    // "[1,]" is not JSON: a closing bracket may only follow a value or the opening one.
    if (pos_ < text_.size() && text_[pos_] == close) return fail();
  }
  return true;
}

bool JsonCursor::nextKey(std::string& key) {
  if (!nextMember('}')) return false;
  // readString() merely answers false for a key that is not a string; fail() turns that into an
  // error, so the caller does not take it for the end of the object.
  if (!readString(key) || !rememberKey(key)) return fail();
  skipSpace();
  if (pos_ >= text_.size() || text_[pos_] != ':') return fail();
  ++pos_;
  return true;
}

bool JsonCursor::nextElement() { return nextMember(']'); }

bool JsonCursor::finished() {
  if (!ok_) return false;
  skipSpace();
  return pos_ == text_.size() || fail();
}

}  // namespace mathloom
