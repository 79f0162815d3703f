// The library index: read, write, read, write must give the same text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "store/library.h"

using namespace mathloom;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  fuzz::requireReadersAgree(text);
  const auto library = decodeLibrary(text);
  // Refused text ends here; the round trip is required only of an index the reader accepts.
  if (!library) return 0;
  const std::string once = encodeLibrary(*library);
  const auto reread = decodeLibrary(once);
  fuzz::require(reread.has_value(), "a written index does not read back");
  // Compares the two written texts, not the input, whose spacing or key order may differ from the
  // writer's.
  fuzz::require(encodeLibrary(*reread) == once, "writing an index twice differs");
  return 0;
}
