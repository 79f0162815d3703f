#pragma once
// A system library opened while the program runs rather than by the loader
// at process start, for libraries only some runs need: every library linked
// in lengthens each start, before main, by the loader's work on it.

#include <expected>
#include <string>

namespace mathloom::platform {

class SharedLibrary {
 public:
  // Opens the library by its file name ("libcurl.so.4"), binding every
  // symbol at once. It stays loaded for the rest of the process.
  static std::expected<SharedLibrary, std::string> open(const std::string& fileName);

  // The address of `name`, or nullptr when the library has none.
  void* symbol(const char* name) const;

 private:
  explicit SharedLibrary(void* handle) : handle_(handle) {}
  void* handle_;
};

}  // namespace mathloom::platform
