/*
 * Formats 16 random bytes as a 36-character UUID after setting its fixed version and variant bits.
 */
#include "core/uuid.h"

#include <sodium.h>

#include <array>
#include <cassert>

namespace mathloom {

std::string newUUID() {
  [[maybe_unused]] static const int ready = sodium_init();
  assert(ready >= 0);
  std::array<unsigned char, 16> b{};
  randombytes_buf(b.data(), b.size());
  // Only the high nibble is replaced: 0xAB becomes 0x4B. In byte 8 the top two bits become 10, so
  // 0xFF becomes 0xBF.
  b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);
  b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  out.reserve(36);
  for (std::size_t i = 0; i < b.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    out += hex[b[i] >> 4];
    out += hex[b[i] & 0x0F];
  }
  return out;
}

}  // namespace mathloom
