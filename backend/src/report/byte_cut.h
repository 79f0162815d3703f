#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace mathloom {

// `text` when it holds at most `maxBytes` bytes; otherwise its first bytes up
// to `maxBytes`, moved back to the start of a UTF-8 character so that no
// character is split, followed by "…".
std::string cutAtCharBoundary(std::string_view text, std::size_t maxBytes);

}  // namespace mathloom
