#pragma once
// Shared by the fuzzing harnesses: a failed property aborts, so libFuzzer
// records the input as a crash like any sanitizer finding.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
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

// Points HOME and the XDG folders at a fresh folder of its own, removed at
// exit, for harnesses whose code may log or touch the data folder.
inline void useScratchFolders() {
  static std::string root = (std::filesystem::temp_directory_path() / "mathloom-fuzz-XXXXXX").string();
  if (::mkdtemp(root.data()) == nullptr) {
    std::perror("mkdtemp");
    std::abort();
  }
  for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
    ::setenv(name, root.c_str(), 1);
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  });
}

}  // namespace mathloom::fuzz
