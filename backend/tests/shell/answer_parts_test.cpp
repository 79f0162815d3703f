// Long answers cut into parts the page fetches one by one.
#include "shell/answer_parts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mathloom {
namespace {

using Parts = std::vector<std::string>;

TEST(AnswerPartsTest, CutsAtTheSizeButNeverInsideACharacter) {
  const struct {
    const char* what;
    std::string text;
    std::size_t partBytes;
    Parts expected;
  } cases[] = {
      {"nothing to cut", "", 4, {}},
      {"shorter than a part", "abc", 4, {"abc"}},
      {"exactly parts", "abcdefgh", 4, {"abcd", "efgh"}},
      {"a rest", "abcdefghij", 4, {"abcd", "efgh", "ij"}},
      {"a two-byte character across the cut goes to the next part", "abc\xC3\xA9xy", 4, {"abc", "\xC3\xA9xy"}},
      {"a four-byte character across the cut", "a\xF0\x9F\x98\x80" "bcd", 4, {"a", "\xF0\x9F\x98\x80", "bcd"}},
      {"a character that ends at the cut stays", "ab\xC3\xA9" "cd", 4, {"ab\xC3\xA9", "cd"}},
      {"continuation bytes only (not UTF-8): cut by size", "\x80\x80\x80\x80\x80", 4, {"\x80\x80\x80\x80", "\x80"}},
      {"a part is never smaller than four bytes", "abcdef", 1, {"abcd", "ef"}},
  };
  for (const auto& c : cases) EXPECT_EQ(splitAtCharacters(c.text, c.partBytes), c.expected) << c.what;
}

TEST(AnswerPartsTest, HandsEachPartOutOnceAndForgetsAnAnswerWhenAllAreTaken) {
  AnswerParts parts;
  EXPECT_EQ(parts.keep({"ab", "cd"}), R"({"answerParts":{"id":1,"count":2}})");
  EXPECT_EQ(parts.keep({"x"}), R"({"answerParts":{"id":2,"count":1}})");

  EXPECT_EQ(parts.take(1, 1), "cd");  // in any order
  EXPECT_EQ(parts.take(1, 1), std::nullopt);
  EXPECT_EQ(parts.take(1, 2), std::nullopt);
  EXPECT_EQ(parts.take(3, 0), std::nullopt);
  EXPECT_EQ(parts.take(1, 0), "ab");
  EXPECT_EQ(parts.answersHeld(), 1u);
  EXPECT_EQ(parts.take(2, 0), "x");
  EXPECT_EQ(parts.answersHeld(), 0u);
}

TEST(AnswerPartsTest, DropsTheOldestAnswersNobodyAskedFor) {
  AnswerParts parts;
  for (std::size_t i = 0; i < AnswerParts::kMaxAnswers + 2; ++i) (void)parts.keep({"part " + std::to_string(i + 1)});
  EXPECT_EQ(parts.answersHeld(), AnswerParts::kMaxAnswers);
  EXPECT_EQ(parts.take(1, 0), std::nullopt);
  EXPECT_EQ(parts.take(2, 0), std::nullopt);
  EXPECT_EQ(parts.take(3, 0), "part 3");
}

}  // namespace
}  // namespace mathloom
