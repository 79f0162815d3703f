/*
 * Loads libcurl at run time and collects its functions in a table of pointers, kept for the rest
 * of the process. loadCurl() opens the library, resolves the symbols and initialises it, in that
 * order, and yields an error text if a step fails.
 */
#include "net/curl_library.h"

#include "platform/shared_library.h"

namespace mathloom::net {

namespace {

// libcurl's soname on Linux since version 7.16.
constexpr const char* kCurlFileName = "libcurl.so.4";

// The pointer type is deduced from `out`, and the cast is unchecked: the symbol's name must belong
// to the field it is stored in.
template <typename Function>
bool bind(const platform::SharedLibrary& library, const char* name, Function& out) {
  out = reinterpret_cast<Function>(library.symbol(name));
  return out != nullptr;
}

std::expected<CurlLibrary, std::string> loadCurl() {
  auto library = platform::SharedLibrary::open(kCurlFileName);
  if (!library) return std::unexpected("libcurl could not be loaded: " + library.error());
  CurlLibrary curl{};
  // The chain stops at the first missing symbol and leaves later fields null, so a partly filled
  // table is not returned.
  const bool bound = bind(*library, "curl_easy_init", curl.easyInit) &&
                     bind(*library, "curl_easy_setopt", curl.easySetopt) &&
                     bind(*library, "curl_easy_perform", curl.easyPerform) &&
                     bind(*library, "curl_easy_getinfo", curl.easyGetinfo) &&
                     bind(*library, "curl_easy_cleanup", curl.easyCleanup) &&
                     bind(*library, "curl_easy_strerror", curl.easyStrerror) &&
                     bind(*library, "curl_slist_append", curl.slistAppend) &&
                     bind(*library, "curl_slist_free_all", curl.slistFreeAll);
  // Kept out of the table because it is needed only here, before any easy handle is created.
  decltype(&curl_global_init) globalInit = nullptr;
  if (!bound || !bind(*library, "curl_global_init", globalInit))
    return std::unexpected(std::string("libcurl lacks an entry point this program calls"));
  if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) return std::unexpected(std::string("libcurl did not initialise"));
  return curl;
}

}  // namespace

const std::expected<CurlLibrary, std::string>& curlLibrary() {
  // Initialised once, thread-safely, by the first exchange of the run.
  static const std::expected<CurlLibrary, std::string> library = loadCurl();
  return library;
}

}  // namespace mathloom::net
