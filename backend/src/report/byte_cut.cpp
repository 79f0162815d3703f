/*
 * Shortens text to a byte limit without splitting a UTF-8 character; the ellipsis comes on top of
 * the limit.
 */
#include "report/byte_cut.h"

namespace mathloom {

std::string cutAtCharBoundary(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  // For "a€" and a limit of 2, text[2] is a continuation byte, so the cut moves to 1 and gives
  // "a…".
  std::size_t cut = maxBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  std::string out(text.substr(0, cut));
  out += "\u2026";
  return out;
}

}  // namespace mathloom
