/*
 * Pins the exact text of the JSON writers and what the parser takes in. Values pass through
 * formatJsonNumber, through writeJson for the indented form, or through the appendAnswer functions
 * for the one-line form, which add to a string the caller owns. Results are compared with complete
 * literals, so a change in spacing, key order or escaping fails a test. In several tests parseJson
 * supplies the value to write, and one reads the written answer back.
 */
#include "core/json_writer.h"

#include <gtest/gtest.h>

#include "core/json_reader.h"

namespace mathloom {
namespace {

// The switch points are those of JavaScript's number-to-string conversion: 1e-6 is still written
// out and 1e-7 is not, 1e20 is written out and 1e21 becomes "1e+21". The last case needs all 17
// digits, since "0.3" would read back as a different double.
TEST(JsonNumberTest, ShortestRoundTripFormWithExponentOnlyAtTheExtremes) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0, "0"},          {1, "1"},           {-2.5, "-2.5"},       {0.1, "0.1"},
      {1e-6, "0.000001"}, {1e-7, "1e-7"},    {1.5e-7, "1.5e-7"},   {1e20, "100000000000000000000"},
      {1e21, "1e+21"},   {-1e21, "-1e+21"},  {123456.789, "123456.789"}, {1e-10, "1e-10"},
      {0.30000000000000004, "0.30000000000000004"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatJsonNumber(c.value), c.text) << c.value;
}

TEST(JsonWriterTest, WritesTwoSpaceIndentWithoutFinalLineFeed) {
  // An ordered_json keeps insertion order, so "b" before "a" shows that the writer does not sort
  // by itself. The two empty containers must stay on one line.
  nlohmann::ordered_json doc = {{"b", 1}, {"a", nlohmann::ordered_json::array({true, nullptr})}, {"e", nlohmann::ordered_json::object()}, {"f", nlohmann::ordered_json::array()}};
  EXPECT_EQ(writeJson(doc), "{\n  \"b\": 1,\n  \"a\": [\n    true,\n    null\n  ],\n  \"e\": {},\n  \"f\": []\n}");
}

// Order goes by byte value: "B" is 0x42, "a" 0x61, "b" 0x62, and the accented letter starts with
// 0xC3, so it comes last. It is written as raw UTF-8, not as the escape it was read from.
TEST(JsonWriterTest, SortedJsonWritesKeysInByteOrder) {
  auto doc = parseJson(R"({"b":1,"B":2,"a":3,"\u00e9":4})");
  ASSERT_TRUE(doc);
  EXPECT_EQ(writeJson(*doc), "{\n  \"B\": 2,\n  \"a\": 3,\n  \"b\": 1,\n  \"\xC3\xA9\": 4\n}");
}

// Files escape "<", ">" and "&"; answers the page only parses keep them.
TEST(JsonWriterTest, EscapesHtmlCharactersInFilesOnlyAndLineSeparatorsAndControlsEverywhere) {
  // Invalid input is replaced byte by byte: the three bytes of the surrogate give three U+FFFD,
  // not one.
  const struct {
    std::string input;
    std::string file;
    std::string answer;
  } cases[] = {
      {"<b>&</b>", R"("\u003cb\u003e\u0026\u003c/b\u003e")", R"("<b>&</b>")"},
      {"a\xE2\x80\xA8" "b\xE2\x80\xA9", R"("a\u2028b\u2029")", R"("a\u2028b\u2029")"},
      {"q\"\\/", R"("q\"\\/")", R"("q\"\\/")"},
      {"\n\r\t\b\f", R"("\n\r\t\b\f")", R"("\n\r\t\b\f")"},
      {std::string("\x01\x1f", 2), R"("\u0001\u001f")", R"("\u0001\u001f")"},
      {"bad\xFFutf8\xC3", "\"bad\xEF\xBF\xBDutf8\xEF\xBF\xBD\"", "\"bad\xEF\xBF\xBDutf8\xEF\xBF\xBD\""},
      // a UTF-16 surrogate is not UTF-8
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\"", "\"\xF0\x9F\x98\x80\""},
      // a long plain run with one special character in the middle of an eight-byte word
      {std::string(21, 'x') + "<" + std::string(9, 'y'), "\"" + std::string(21, 'x') + "\\u003c" + std::string(9, 'y') + "\"",
       "\"" + std::string(21, 'x') + "<" + std::string(9, 'y') + "\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(writeJson(nlohmann::json(c.input)), c.file) << c.input;
    // Must start empty for each case, because appendAnswerString adds to what is there.
    std::string answer;
    appendAnswerString(answer, c.input);
    EXPECT_EQ(answer, c.answer) << c.input;
  }
}

TEST(JsonWriterTest, AnswersAreWrittenInOneLineAndReadBackAsTheSameValue) {
  const auto doc = parseJson(R"({"b":[1,{"x":"<p>a &amp; b</p>"},[]],"a":{},"c":null,"d":-2.5})");
  ASSERT_TRUE(doc);
  std::string answer;
  appendAnswerValue(answer, *doc);
  EXPECT_EQ(answer, R"({"a":{},"b":[1,{"x":"<p>a &amp; b</p>"},[]],"c":null,"d":-2.5})");
  EXPECT_EQ(parseJson(answer), doc);
}

// 9007199254740993 is 2^53 + 1, which no double can hold, so it prints as its even neighbour
// ending in 2. The 20-digit number keeps the 17 digits that identify its double and is filled up
// with three zeros.
TEST(JsonWriterTest, IntegersBeyondDoublePrecisionPrintAsDoubles) {
  auto doc = parseJson("[9007199254740993, 12345678901234567890, -42]");
  ASSERT_TRUE(doc);
  EXPECT_EQ(writeJson(*doc), "[\n  9007199254740992,\n  12345678901234567000,\n  -42\n]");
}

TEST(JsonReaderTest, RefusesHostileInputWithoutThrowing) {
  EXPECT_FALSE(parseJson("{"));
  EXPECT_FALSE(parseJson(""));
  // Never closed, so invalid at any depth; the point is that the parser refuses it without running
  // out of stack. The next line shows that 100 levels are still accepted.
  EXPECT_FALSE(parseJson(std::string(200000, '[')));
  EXPECT_TRUE(parseJson(std::string(100, '[') + std::string(100, ']')));
  auto replaced = parseJson("\"a\xFF\"");
  ASSERT_TRUE(replaced);
  EXPECT_EQ(replaced->get<std::string>(), "a\xEF\xBF\xBD");
}

}  // namespace
}  // namespace mathloom
