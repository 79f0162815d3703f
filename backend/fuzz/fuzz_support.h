#pragma once
// Shared by the fuzzing harnesses: a failed property aborts, so libFuzzer
// records the input as a crash like any sanitizer finding.

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/json_cursor.h"
#include "core/json_reader.h"

namespace mathloom::fuzz {

inline void require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "property failed: %s\n", what);
  std::abort();
}

// The tree reader and the in-place walk accept exactly the same texts.
inline void requireReadersAgree(std::string_view text) {
  JsonCursor in(text);
  const bool walked = in.skipValue() && in.finished();
  require(walked == parseJson(text).has_value(), "parseJson and JsonCursor disagree");
}

}  // namespace mathloom::fuzz
