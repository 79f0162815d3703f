// Document files: the full reader, the id check that saving uses, and both
// writers, which must reach a fixed point after one round.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "store/document.h"

using namespace mathloom;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  fuzz::requireReadersAgree(text);
  const auto doc = decodeDocument(text);
  const auto id = validDocumentId(text);
  fuzz::require(doc.has_value() == id.has_value(), "validDocumentId and decodeDocument disagree on validity");
  if (!doc) return 0;
  fuzz::require(*id == doc->fileId, "validDocumentId and decodeDocument disagree on the id");
  buildPreview(doc->blocks);

  for (const auto encode : {+[](const SaveFile& d) { return encodeDocumentSorted(d); },
                            +[](const SaveFile& d) { return encodeDocumentRecord(d); }}) {
    const std::string once = encode(*doc);
    const auto reread = decodeDocument(once);
    fuzz::require(reread.has_value(), "a written document does not read back");
    fuzz::require(encode(*reread) == once, "writing a document twice differs");
  }
  return 0;
}
