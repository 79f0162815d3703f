// The preferences file: any text decodes (over the defaults); read, write,
// read, write must give the same text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "store/preferences.h"

using namespace mathloom;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  fuzz::requireReadersAgree(text);
  const std::string once = encodePreferences(decodePreferences(text));
  fuzz::require(encodePreferences(decodePreferences(once)) == once, "writing the preferences twice differs");
  return 0;
}
