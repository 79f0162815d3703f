#pragma once
// A strict, allocation-light reader that walks JSON text in place, for files
// too large to build a full tree of cheaply (the library index with thousands
// of notes, a note with megabytes of inline images). It accepts exactly the
// JSON that parseJson accepts: invalid UTF-8 inside strings reads as U+FFFD,
// nesting deeper than kMaxJsonDepth is refused. Once a step fails, every
// later step fails too; check ok() at the end.

#include <cstdint>
#include <string>
#include <string_view>

namespace mathloom {

class JsonCursor {
 public:
  enum class Kind { Null, Boolean, Number, String, Array, Object, Invalid };

  explicit JsonCursor(std::string_view text) : text_(text) {}

  // The kind of the next value, without consuming it.
  Kind peek();

  bool readNull();
  bool readString(std::string& out);
  // An integer without fraction or exponent that fits 64 bits.
  bool readInteger(std::int64_t& out);
  // Consumes any value, checking that it is well formed.
  bool skipValue() { return skipValue(0); }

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

 private:
  bool fail() { return ok_ = false; }
  void skipSpace();
  bool skipValue(int depth);
  bool scanString(std::string* out);
  bool scanNumber(std::string_view* token);
  bool literal(std::string_view word);
  bool nextMember(char close);

  std::string_view text_;
  std::size_t pos_ = 0;
  bool ok_ = true;
  bool first_ = false;  // the next member of the open container is its first
};

}  // namespace mathloom
