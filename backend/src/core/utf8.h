#pragma once
#include <cstddef>
#include <string_view>

namespace mathloom {

// Length of the well-formed UTF-8 sequence that starts at text[i], or 0 when
// the byte there does not begin one (overlong forms and surrogates included).
std::size_t utf8SequenceLength(std::string_view text, std::size_t i);

}  // namespace mathloom
