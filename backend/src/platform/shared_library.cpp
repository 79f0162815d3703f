/*
 * Wraps dlopen and dlsym; the handle is never closed, so addresses obtained through symbol() stay
 * usable.
 */
#include "platform/shared_library.h"

#include <dlfcn.h>

namespace mathloom::platform {

std::expected<SharedLibrary, std::string> SharedLibrary::open(const std::string& fileName) {
  void* handle = ::dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    // dlerror may answer null, from which no std::string can be built.
    const char* why = ::dlerror();
    return std::unexpected(why ? std::string(why) : fileName + " could not be loaded");
  }
  return SharedLibrary(handle);
}

void* SharedLibrary::symbol(const char* name) const { return ::dlsym(handle_, name); }

}  // namespace mathloom::platform
