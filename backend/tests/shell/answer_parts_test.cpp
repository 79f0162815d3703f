// Long answers cut into parts the page fetches one by one.
#include "shell/answer_parts.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace mathloom {
namespace {

using Parts = std::vector<std::string>;

// A cut that would fall inside a character moves back to where that character starts. With parts
// of 4 bytes, "abc" followed by a two-byte character is cut after 3 bytes, and the character opens
// the next part. Four is the smallest part size because a UTF-8 character can take four bytes, and
// a smaller part could not hold it.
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

// What the page makes of the parts: the pieces joined, or the first part with the later parts' elements appended.
nlohmann::json reassembled(const CutAnswer& cut) {
  // An empty name means the text was cut by size. Such parts are not JSON by themselves and must
  // be joined before parsing.
  if (cut.into.empty()) {
    std::string joined;
    for (const auto& part : cut.parts) joined += part;
    return nlohmann::json::parse(joined);
  }
  nlohmann::json whole = nlohmann::json::parse(cut.parts.front());
  // The name is kept as JSON text, quotes and escapes included, so it has to be parsed before it
  // can serve as a key: the text "b\"c" names the member b"c.
  nlohmann::json& array = whole.at(nlohmann::json::parse(cut.into).get<std::string>());
  // The first part is the whole object with the array's first elements. Each later part is an
  // array of its own, and its elements are appended one by one, since pushing the part itself
  // would nest it.
  for (std::size_t i = 1; i < cut.parts.size(); ++i)
    for (const auto& element : nlohmann::json::parse(cut.parts[i])) array.push_back(element);
  return whole;
}

std::string listOf(int count, const std::string& element) {
  // The comma goes before every element but the first, so three times x gives x,x,x with none
  // trailing.
  std::string list;
  for (int i = 0; i < count; ++i) list += (i ? "," : "") + element;
  return list;
}

TEST(AnswerPartsTest, CutsAListAnswerBetweenTheElementsOfItsLargestArray) {
  // 52 bytes long, so a part of 64 can hold one but not two. The preview has a comma and brackets
  // inside its string, where a cutter that ignored quotes would split.
  const std::string note = R"({"id":"n","name":"Note","preview":"<p>a, b] [c</p>"})";
  const struct {
    const char* what;
    std::string text;
    std::string into;  // empty: cut by size
  } cases[] = {
      {"a library", R"({"success":true,"folders":[{"id":"f"}],"files":[)" + listOf(20, note) + "]}", R"("files")"},
      {"members after the array stay in the first part", R"({"files":[)" + listOf(20, note) + R"(],"folders":[1],"success":true})",
       R"("files")"},
      {"commas, brackets, quotes and backslashes inside strings", R"({"files":[)" + listOf(20, R"("a,]b\",[c\\","d\\\"e,")") + "]}",
       R"("files")"},
      {"strings that end in an escaped backslash, before strings that start with a comma",
       R"({"files":[)" + listOf(20, R"("a\\",",b")") + "]}", R"("files")"},
      {"arrays inside the elements are not cut", R"({"files":[)" + listOf(20, R"([1,[2,3],{"k":[4,5]}])") + "]}", R"("files")"},
      {"the larger of two arrays, its name as written",
       R"({"a":[1,2],"b\"c":[)" + listOf(30, "\"\xC3\xA9\xF0\x9F\x98\x80\"") + "]}", R"("b\"c")"},
      {"whitespace around the text", " \n" R"({"files": [ )" + listOf(20, note) + " ] }\n", R"("files")"},
      {"a long string is most of the answer", R"({"content":")" + std::string(200, 'x') + R"(","list":[1,2,3]})", ""},
      {"an array at the top", "[" + listOf(20, note) + "]", ""},
      {"one element longer than a part", R"({"files":[")" + std::string(200, 'x') + R"("]})", ""},
      {"not JSON to the end", R"({"files":[)" + listOf(20, note) + "]", ""},
      {"an array where a member name should be", "{[" + listOf(20, note) + "]}", ""},
  };
  for (const auto& c : cases) {
    const CutAnswer cut = cutAnswer(c.text, 64);
    EXPECT_EQ(cut.into, c.into) << c.what;
    EXPECT_GT(cut.parts.size(), 2u) << c.what;
    // Text cut by size must come back byte for byte, even when it is not valid JSON. Text cut at
    // an array must give parts that each parse alone, and the rebuilt value must equal the
    // original. It is compared as JSON because spacing between elements may differ.
    if (c.into.empty()) {
      std::string joined;
      for (const auto& part : cut.parts) joined += part;
      EXPECT_EQ(joined, c.text) << c.what;
    } else {
      for (const auto& part : cut.parts) EXPECT_NO_THROW((void)nlohmann::json::parse(part)) << c.what << ": " << part;
      EXPECT_EQ(reassembled(cut), nlohmann::json::parse(c.text)) << c.what;
    }
  }
}

// The name is placed in the answer as the JSON text it already is, without a second round of
// quoting.
TEST(AnswerPartsTest, NamesTheArrayTheLaterPartsContinue) {
  AnswerParts parts;
  EXPECT_EQ(parts.keep({R"({"files":[1]})", "[2]"}, R"("files")"), R"({"answerParts":{"id":1,"count":2,"into":"files"}})");
}

// Answer ids count from 1 and part numbers from 0, so part 2 of a two-part answer does not exist.
// A part taken twice, a part out of range and an unknown id all give nullopt. Taking the last
// remaining part drops the whole answer.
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
  // Two more than the limit are kept and none is taken, so answers 1 and 2 must make way and 3 is
  // the oldest left. Each text carries the same number as its id.
  for (std::size_t i = 0; i < AnswerParts::kMaxAnswers + 2; ++i) (void)parts.keep({"part " + std::to_string(i + 1)});
  EXPECT_EQ(parts.answersHeld(), AnswerParts::kMaxAnswers);
  EXPECT_EQ(parts.take(1, 0), std::nullopt);
  EXPECT_EQ(parts.take(2, 0), std::nullopt);
  EXPECT_EQ(parts.take(3, 0), "part 3");
}

}  // namespace
}  // namespace mathloom
