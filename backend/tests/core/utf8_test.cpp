#include "core/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace mathloom {
namespace {

TEST(Utf8Test, SequenceLengthAcceptsOnlyWellFormedShortestForms) {
  const struct {
    std::string text;
    std::size_t length;
  } cases[] = {
      {"a", 1},
      {std::string(1, '\0'), 1},
      {"\x7f", 1},
      {"\xc2\x80", 2},           // U+0080, the first two-byte form
      {"\xdf\xbf", 2},           // U+07FF
      {"\xc0\x80", 0},           // overlong NUL
      {"\xc1\xbf", 0},           // overlong
      {"\xc2", 0},               // cut short
      {"\xc2\x41", 0},           // not a continuation byte
      {"\x80", 0},               // a lone continuation byte
      {"\xe0\xa0\x80", 3},       // U+0800
      {"\xe0\x9f\xbf", 0},       // overlong three-byte form
      {"\xe2\x82\xac", 3},       // euro sign
      {"\xed\x9f\xbf", 3},       // U+D7FF, just below the surrogates
      {"\xed\xa0\x80", 0},       // U+D800, a surrogate
      {"\xed\xbf\xbf", 0},       // U+DFFF
      {"\xef\xbf\xbd", 3},       // U+FFFD
      {"\xe2\x82", 0},           // cut short
      {"\xf0\x90\x80\x80", 4},   // U+10000
      {"\xf0\x8f\xbf\xbf", 0},   // overlong four-byte form
      {"\xf4\x8f\xbf\xbf", 4},   // U+10FFFF
      {"\xf4\x90\x80\x80", 0},   // beyond U+10FFFF
      {"\xf5\x80\x80\x80", 0},   // no such lead byte
      {"\xf0\x9f\x98", 0},       // cut short
      {"\xfe", 0},
      {"\xff", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf8SequenceLength(c.text, 0), c.length) << ::testing::PrintToString(c.text);
  }
}

TEST(Utf8Test, LengthIsTakenAtTheGivenOffsetAndNeverReadsPastTheEnd) {
  const std::string text = "a\xe2\x82\xac\xf0\x9f\x98";
  EXPECT_EQ(utf8SequenceLength(text, 0), 1u);
  EXPECT_EQ(utf8SequenceLength(text, 1), 3u);
  EXPECT_EQ(utf8SequenceLength(text, 2), 0u);                // inside the euro sign
  EXPECT_EQ(utf8SequenceLength(text, 4), 0u);                // four-byte form cut by the end
  EXPECT_EQ(utf8SequenceLength(std::string_view(text).substr(0, 3), 1), 0u);  // view ends mid-sequence
}

}  // namespace
}  // namespace mathloom
