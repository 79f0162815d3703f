#pragma once
// Finding the end of a run of bytes that need no attention, eight bytes at a
// time: JSON texts are dominated by long plain strings (inline images), and
// reading or writing them byte by byte costs more than the disk does.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace mathloom {

namespace plain_run_detail {
constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
// Bytes of `v` equal to `c` get their high bit set (and possibly a few false
// positives above a true match, which only end a run early).
constexpr std::uint64_t matches(std::uint64_t v, unsigned char c) {
  const std::uint64_t x = v ^ (kOnes * c);
  return (x - kOnes) & ~x & kHighs;
}
}  // namespace plain_run_detail

// The index of the first byte at or after `from` that is a control character
// (below 0x20), not ASCII (0x80 and above), or one of `specials`; text.size()
// when there is none. `isSpecial` must agree with that set for single bytes.
template <std::size_t N, class IsSpecial>
std::size_t plainRunEnd(std::string_view text, std::size_t from, const char (&specials)[N], IsSpecial isSpecial) {
  using namespace plain_run_detail;
  std::size_t i = from;
  const std::size_t n = text.size();
  while (i + 8 <= n) {
    std::uint64_t v;
    std::memcpy(&v, text.data() + i, 8);
    std::uint64_t hit = v & kHighs;                    // 0x80 and above
    hit |= (v - kOnes * 0x20) & ~v & kHighs;           // below 0x20
    for (std::size_t k = 0; k + 1 < N; ++k) hit |= matches(v, static_cast<unsigned char>(specials[k]));
    if (hit) break;
    i += 8;
  }
  while (i < n && !isSpecial(static_cast<unsigned char>(text[i]))) ++i;
  return i;
}

}  // namespace mathloom
