#pragma once
// The one JSON reader of the application. Everything read from outside
// (documents, the library index, preferences, bridge calls) goes through it,
// whether walked in place (the library index with thousands of notes, a note
// with megabytes of inline images) or built into a tree by parseJson, so
// every reader accepts and refuses exactly the same texts:
// - a leading UTF-8 byte order mark is skipped;
// - invalid UTF-8 inside strings, and \u escapes of lone UTF-16 surrogates
//   (what JSON.stringify writes for half an emoji), read as U+FFFD;
// - nesting deeper than kMaxJsonDepth is refused ("nested too deeply"), so
//   no later recursive walk or indented writer can be driven to extremes;
// - a key repeated within one object is refused: readers that keep the first
//   or the last value would otherwise see two different documents;
// - anything after the value but whitespace (a NUL included) is refused.
// Once a step fails, every later step fails too; check ok() at the end and
// error() for the reason.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace mathloom {

// Notes nest blocks two levels at a time (block, children); this leaves
// room for well over a hundred levels of blocks.
inline constexpr int kMaxJsonDepth = 256;
inline constexpr std::size_t kMaxReferenceName = 64;

// Whether `name` may follow "@" in a reference (see JsonCursor::readReference).
bool isReferenceName(std::string_view name);

// The double value of a JSON number token; none when it is too large to
// represent (a value too small reads as zero).
std::optional<double> jsonNumberValue(std::string_view token);

class JsonCursor {
 public:
  enum class Kind { Null, Boolean, Number, String, Array, Object, Invalid };

  explicit JsonCursor(std::string_view text);

  // The kind of the next value, without consuming it.
  Kind peek();

  // readNull, readBoolean and readString answer false without failing when
  // the next value is of another kind.
  bool readNull();
  bool readBoolean(bool& out);
  bool readString(std::string& out);
  // An integer without fraction or exponent that fits 64 bits.
  bool readInteger(std::int64_t& out);
  // Any number, as its text (checked to be a JSON number).
  bool readNumber(std::string_view& token);
  // Consumes any value, checking that it is well formed.
  bool skipValue();
  // Not JSON: "@" and a name of up to kMaxReferenceName letters, digits, "-"
  // or "_", which the bridge reads in place of a long string the page has
  // sent before. Answers false without failing when the next value is not
  // one; no other reader calls it, so to them "@" stays invalid.
  bool readReference(std::string_view& name);

  // Objects: beginObject, then nextKey until it answers false (the closing
  // brace is consumed then; check ok() to tell the end from a failure).
  bool beginObject();
  bool nextKey(std::string& key);
  // Arrays: beginArray, then nextElement until it answers false.
  bool beginArray();
  bool nextElement();

  // True when only whitespace is left and nothing failed.
  bool finished();
  bool ok() const { return ok_; }
  // The byte offset of the cursor in the text (after peek(), the start of
  // the next value; after reading one, its end).
  std::size_t offset() const { return pos_; }
  // Why reading failed: "nested too deeply", "duplicate key", "number out of
  // range" or "invalid JSON".
  std::string_view error() const { return error_; }

 private:
  bool fail(std::string_view reason = "invalid JSON");
  void skipSpace();
  bool scanString(std::string* out);
  bool scanNumber(std::string_view* token);
  bool literal(std::string_view word);
  bool open();
  bool nextMember(char close);
  bool rememberKey(const std::string& key);

  std::string_view text_;
  std::size_t pos_ = 0;
  bool ok_ = true;
  bool first_ = false;  // the next member of the open container is its first
  std::string_view error_;
  int depth_ = 0;
  // Keys seen so far in each open object, indexed by depth and kept between
  // objects so their storage is reused: a short list for the usual handful,
  // a hash set once an object has many.
  struct SeenKeys {
    std::vector<std::string> few;
    std::unordered_set<std::string> many;
  };
  std::vector<SeenKeys> keys_;
};

}  // namespace mathloom
