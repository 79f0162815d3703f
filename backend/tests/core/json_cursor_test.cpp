/*
 * Tests JsonCursor, which walks JSON text in place, mostly against parseJson, which builds a tree:
 * both have to accept the same texts and decode strings alike. The cursor is driven step by step,
 * by opening a container, asking for the next key or element and consuming its value. Since a step
 * can return false at a normal end as well as on a failure, ok() and finished() are asked after
 * the walk.
 */
#include "core/json_cursor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/json_reader.h"

namespace mathloom {
namespace {

// Whether the cursor takes `text` as one whole value.
bool cursorAccepts(std::string_view text) {
  // skipValue stops after one value, so "{} {}" would pass without the check that nothing is left.
  JsonCursor cursor(text);
  return cursor.skipValue() && cursor.finished();
}

TEST(JsonCursorTest, AcceptsExactlyWhatTheTreeReaderAccepts) {
  const std::vector<std::string> texts = {
      "null", "true", "false", "0", "-0", "12", "-1.5e+3", "1E2", "0.25", "\"\"", "\"a\\u00e9\\n\"",
      "[]", "[1, [2, {}]]", "{}", "{\"a\": {\"b\": [null]}}", "  {\"a\" : 1 }  ", "\"\\ud83d\\ude00\"",
      // refused
      "", " ", "nul", "tru", "01", "1.", ".5", "-", "1e", "+1", "[1,]", "[1 2]", "{\"a\" 1}", "{\"a\":1,}",
      "{a:1}", "'x'", "\"unclosed", "\"tab\there\"", "\"bad \\x escape\"", "\"\\u12\"", "[1]]", "{} {}",
      "NaN", "Infinity",
  };
  // The expected answer comes from parseJson, so the split of the list into accepted and refused
  // texts is there for the reader.
  for (const auto& text : texts) {
    EXPECT_EQ(cursorAccepts(text), parseJson(text).has_value()) << text;
  }
}

TEST(JsonCursorTest, NestingBeyondTheLimitIsRefusedLikeTheTreeReader) {
  // A depth of 3 gives "[[[]]]". The limit is inclusive: kMaxJsonDepth levels pass and one more is
  // refused.
  const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  EXPECT_TRUE(cursorAccepts(nested(kMaxJsonDepth)));
  EXPECT_FALSE(cursorAccepts(nested(kMaxJsonDepth + 1)));
  EXPECT_FALSE(parseJson(nested(kMaxJsonDepth + 1)).has_value());
}

// Bytes that are not valid UTF-8, such as a lone 0xff, an overlong form or an encoded surrogate,
// do not make the string fail, but both readers must decode them to the same text. The long case
// puts a three-byte character between two runs of 100 plain ones.
TEST(JsonCursorTest, StringsDecodeAsTheTreeReaderDecodesThem) {
  const std::string texts[] = {
      R"("plain")",
      R"("quote \" slash \/ back \\ controls \b\f\n\r\t")",
      R"("\u0041\u00e9\u20ac")",
      R"("pair \ud83d\ude00 end")",
      "\"bad \xff byte and \xc3\x28 pair\"",
      "\"overlong \xc0\xaf and surrogate \xed\xa0\x80\"",
      "\"" + std::string(100, 'x') + "\xe2\x82\xac" + std::string(100, 'y') + "\"",
  };
  for (const auto& text : texts) {
    JsonCursor cursor(text);
    std::string out;
    ASSERT_TRUE(cursor.readString(out)) << text;
    EXPECT_TRUE(cursor.finished()) << text;
    EXPECT_EQ(out, parseJson(text)->get<std::string>()) << text;
  }
}

// The largest and smallest 64-bit values are read exactly, and 9223372036854775808, one above the
// maximum, is refused instead of wrapping. 1.0 and 1e2 are refused for their notation although
// their values are whole.
TEST(JsonCursorTest, IntegersMustBeWholeAndFitSixtyFourBits) {
  const struct {
    const char* text;
    bool ok;
    std::int64_t value;
  } cases[] = {
      {"0", true, 0},
      {"-42", true, -42},
      {"9223372036854775807", true, INT64_MAX},
      {"-9223372036854775808", true, INT64_MIN},
      {"9223372036854775808", false, 0},
      {"1.0", false, 0},
      {"1e2", false, 0},
      {"\"1\"", false, 0},
  };
  for (const auto& c : cases) {
    JsonCursor cursor(c.text);
    // Starts at -1, which no case expects, so a value that was not written cannot pass as a
    // correct 0.
    std::int64_t value = -1;
    EXPECT_EQ(cursor.readInteger(value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

TEST(JsonCursorTest, WalksObjectsAndArraysMemberByMember) {
  JsonCursor cursor(R"({"name": "n", "list": [1, "two", null], "skip": {"deep": [true]}})");
  ASSERT_TRUE(cursor.beginObject());
  std::string key, text;
  std::vector<std::string> keys;
  int elements = 0;
  // Each key's value must be consumed before the next key is asked for, whether it is read, walked
  // or skipped.
  while (cursor.nextKey(key)) {
    keys.push_back(key);
    if (key == "name") {
      ASSERT_TRUE(cursor.readString(text));
      EXPECT_EQ(text, "n");
    } else if (key == "list") {
      ASSERT_TRUE(cursor.beginArray());
      while (cursor.nextElement()) {
        ++elements;
        ASSERT_TRUE(cursor.skipValue());
      }
    } else {
      ASSERT_TRUE(cursor.skipValue());
    }
  }
  // The loop ends on a false from nextKey; ok() confirms that this was the closing brace and not
  // an error.
  EXPECT_TRUE(cursor.ok());
  EXPECT_TRUE(cursor.finished());
  EXPECT_EQ(keys, (std::vector<std::string>{"name", "list", "skip"}));
  EXPECT_EQ(elements, 3);
}

TEST(JsonCursorTest, AFailedStepFailsEveryLaterOne) {
  JsonCursor cursor(R"({"a": 1})");
  std::string out;
  // Asking for a kind that is not there only answers false...
  EXPECT_FALSE(cursor.readString(out));
  EXPECT_TRUE(cursor.ok());
  // ...while opening the wrong container is a failure that sticks.
  EXPECT_FALSE(cursor.beginArray());
  EXPECT_FALSE(cursor.ok());
  // The text does begin with an object, but the earlier failure keeps the cursor from opening it.
  EXPECT_FALSE(cursor.beginObject());
  EXPECT_EQ(cursor.peek(), JsonCursor::Kind::Invalid);
  EXPECT_FALSE(cursor.finished());

  // The text ends after the 2 with no closing bracket. Both elements are skipped normally, then
  // nextElement returns false as it would at a proper end, and ok() alone tells the difference.
  JsonCursor truncated(R"({"a": [1, 2)");
  ASSERT_TRUE(truncated.beginObject());
  std::string key;
  ASSERT_TRUE(truncated.nextKey(key));
  ASSERT_TRUE(truncated.beginArray());
  while (truncated.nextElement()) ASSERT_TRUE(truncated.skipValue());
  EXPECT_FALSE(truncated.ok());
}

}  // namespace
}  // namespace mathloom
