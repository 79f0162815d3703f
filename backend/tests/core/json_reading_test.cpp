// The one set of rules every JSON reader follows: the tree reader
// (parseJson), the in-place walk (JsonCursor) and the document and index
// readers built on them must accept and refuse exactly the same texts.
#include <gtest/gtest.h>

#include "core/json_cursor.h"
#include "core/json_reader.h"
#include "store/document.h"
#include "store/document_operations.h"
#include "store/library.h"
#include "store_test_support.h"

namespace mathloom {
namespace {

using Json = nlohmann::json;
using namespace std::string_literals;

// U+FFFD in UTF-8, the character that stands in for what cannot be decoded.
const std::string kReplacement = "\xEF\xBF\xBD";
const std::string kGrin = "\xF0\x9F\x98\x80";

bool cursorAccepts(std::string_view text) {
  JsonCursor in(text);
  return in.skipValue() && in.finished();
}

// Builds text nested to the given depth: 2 with square brackets gives "[[]]", and 2 with braces
// gives {"k":{"k":1}}. The innermost 1 is needed because a key without a value is not JSON.
std::string nested(int depth, char open, char close, const std::string& inner = "") {
  std::string out;
  for (int i = 0; i < depth; ++i) out += open == '{' ? "{\"k\":" : std::string(1, open);
  if (open == '{') out += "1";
  out += inner;
  for (int i = 0; i < depth; ++i) out += close;
  return out;
}

// With a count of 2 this gives {"k0":0,"k1":1,"last":0}, or the same with "k0" again at the end.
// The repeat is as far from the first use as it can be, so finding it means remembering every key
// of the object.
std::string manyKeys(int count, bool repeatFirstAtEnd) {
  std::string out = "{";
  for (int i = 0; i < count; ++i) out += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  out += repeatFirstAtEnd ? "\"k0\":0}" : "\"last\":0}";
  return out;
}

TEST(JsonReadingTest, StringsReadBrokenSurrogatesAsReplacementCharacters) {
  const struct {
    std::string text;
    std::string value;
  } cases[] = {
      {R"("\ud83d\ude00")", kGrin},
      {R"("\ud83d")", kReplacement},
      {R"("a\ud83db")", "a" + kReplacement + "b"},
      {R"("\ude00")", kReplacement},
      {R"("\ud83d\u0041")", kReplacement + "A"},
      {R"("\ud83d\ud83d\ude00")", kReplacement + kGrin},
      {R"("\ude00\ud83d")", kReplacement + kReplacement},
      {R"("\ud83d\n")", kReplacement + "\n"},
      {"\"bad\xFF\"", "bad" + kReplacement},
  };
  for (const auto& c : cases) {
    auto tree = parseJson(c.text);
    ASSERT_TRUE(tree) << c.text << ": " << tree.error();
    EXPECT_EQ(tree->get<std::string>(), c.value) << c.text;
    JsonCursor in(c.text);
    std::string walked;
    EXPECT_TRUE(in.readString(walked) && in.finished()) << c.text;
    EXPECT_EQ(walked, c.value) << c.text;
  }
  // The leniency covers well-formed escapes; one without four hex digits is still refused.
  EXPECT_FALSE(parseJson(R"("\ud83d\uZZZZ")"));
}

TEST(JsonReadingTest, TreeAndWalkAgreeOnEveryText) {
  const struct {
    // A std::string with the s suffix keeps the text after an embedded NUL, which a plain C string
    // would drop, and the cases with \0 depend on it.
    std::string text;
    std::string error;  // empty when the text is accepted
  } cases[] = {
      {"\xEF\xBB\xBF{\"a\": 1}", ""},
      {"\xEF\xBB\xBF", "invalid JSON"},
      {"{} \xEF\xBB\xBF", "invalid JSON"},
      {"{}\0garbage"s, "invalid JSON"},
      {"{}\0"s, "invalid JSON"},
      {"[1,]", "invalid JSON"},
      {"", "invalid JSON"},
      {"tru", "invalid JSON"},
      {R"({"a": 1, "a": 1})", "duplicate key"},
      {R"({"a": 1, "\u0061": 2})", "duplicate key"},
      {R"({"a": "x", "b": {"a": "y"}})", ""},
      {R"([{"a": 1}, {"a": 2}])", ""},
      {R"({"o": {"k": 1, "k": 2}})", "duplicate key"},
      {manyKeys(100, false), ""},
      {manyKeys(100, true), "duplicate key"},
      {nested(kMaxJsonDepth, '[', ']'), ""},
      {nested(kMaxJsonDepth + 1, '[', ']'), "nested too deeply"},
      {nested(kMaxJsonDepth, '{', '}'), ""},
      {nested(kMaxJsonDepth + 1, '{', '}'), "nested too deeply"},
      {std::string(200000, '['), "nested too deeply"},
      {"[1e308, -1e-400, 1e-99999999999999999999, 0.0000e5]", ""},
      {"1e400", "number out of range"},
      {"[-1e309]", "number out of range"},
      {"1e99999999999999999999", "number out of range"},
      {"1" + std::string(400, '0'), "number out of range"},
      // References are the bridge's alone: to every other reader not JSON.
      {"@a", "invalid JSON"},
      {R"({"content": @name})", "invalid JSON"},
  };
  for (const auto& c : cases) {
    const auto tree = parseJson(c.text);
    EXPECT_EQ(tree.has_value(), c.error.empty()) << c.text.substr(0, 60);
    if (!tree) {
      // The tree reader gives a reason, while the cursor is checked for yes or no alone. For
      // 200000 opening brackets the reason is the depth and not the missing ends, so the limit is
      // applied on the way down.
      EXPECT_EQ(tree.error(), c.error) << c.text.substr(0, 60);
    }
    EXPECT_EQ(cursorAccepts(c.text), c.error.empty()) << c.text.substr(0, 60);
  }
}

// 18446744073709551615 is the largest unsigned 64-bit value and stays an integer; the next number
// no longer fits and becomes a double. 1e-400 is too small for a double and reads as 0.
TEST(JsonReadingTest, NumbersKeepTheirKinds) {
  const auto tree = parseJson("[-5, 18446744073709551615, 18446744073709551616, 2.5, -0, 1e-400]");
  ASSERT_TRUE(tree);
  const Json& a = *tree;
  // is_number_integer is also true for unsigned values, so the second check is what shows that -5
  // is stored as signed.
  EXPECT_TRUE(a[0].is_number_integer() && !a[0].is_number_unsigned());
  EXPECT_EQ(a[0].get<std::int64_t>(), -5);
  EXPECT_TRUE(a[1].is_number_unsigned());
  EXPECT_EQ(a[1].get<std::uint64_t>(), 18446744073709551615ULL);
  EXPECT_TRUE(a[2].is_number_float());
  EXPECT_DOUBLE_EQ(a[3].get<double>(), 2.5);
  EXPECT_EQ(a[4].get<std::int64_t>(), 0);
  EXPECT_EQ(a[5].get<double>(), 0.0);
}

// The id decision of saving and the full reader of opening see the same file.
TEST(JsonReadingTest, DocumentIdAndDocumentReaderAgree) {
  // A repeated key makes the whole file invalid, wherever it is and whatever the kinds of its
  // values, so neither reader may pick one of two ids. Null blocks are accepted, and a broken
  // surrogate inside the id is replaced in the same way by both.
  const struct {
    std::string text;
    bool valid;
    std::string fileId;
  } cases[] = {
      {"\xEF\xBB\xBF{\"fileId\": \"bom-id\", \"blocks\": []}", true, "bom-id"},
      {R"({"fileId": "a", "fileId": "b"})", false, ""},
      {R"({"fileId": 5, "fileId": "b"})", false, ""},
      {R"({"blocks": [{"id": 1, "id": 2}], "fileId": "x"})", false, ""},
      {"{\"fileId\": \"x\"}\0{\"fileId\": \"y\"}"s, false, ""},
      {R"({"fileId": "\ud83d-id", "blocks": [{"content": "<p>\ud83d</p>"}]})", true, kReplacement + "-id"},
      {"{\"blocks\": " + nested(kMaxJsonDepth - 1, '[', ']') + "}", false, ""},
      {R"({"version": 1e400, "fileId": "x"})", false, ""},
      {R"({"version": 1, "fileId": "x", "blocks": null, "settings": {"skin": "s"}})", true, "x"},
  };
  for (const auto& c : cases) {
    const auto id = validDocumentId(c.text);
    const auto doc = decodeDocument(c.text);
    EXPECT_EQ(id.has_value(), c.valid) << c.text;
    EXPECT_EQ(doc.has_value(), c.valid) << c.text;
    // The ids are compared once both readers have succeeded; refused texts have none.
    if (id && doc) {
      EXPECT_EQ(*id, c.fileId);
      EXPECT_EQ(doc->fileId, c.fileId);
    }
  }
}

class JsonReadingStoreTest : public testing::StoreTest {};

// Half an emoji in pasted text reaches the backend as the escape \ud83d.
TEST_F(JsonReadingStoreTest, NotesWithBrokenSurrogatesSaveAndOpen) {
  const std::string path = (root() / "n.mathloom").string();
  // Written as JSON text so that the escape goes through parseJson as a real request's would; a
  // string built in C++ would not carry it. The path is inserted without escaping, so it must not
  // contain quotes or backslashes.
  const std::string argumentText = R"([")" + path +
                                   R"(", [{"id": 1, "type": "paragraph", "content": "<p>\ud83d</p>", "children": null}],
                                   {"defaultFont": "serif", "skin": "formal", "customColors": null}])";
  const auto args = parseJson(argumentText);
  ASSERT_TRUE(args) << args.error();
  const auto saved = app.call("SaveFile", *args);
  ASSERT_EQ(saved["success"], true) << saved.dump();

  // The replacement happened when the arguments were parsed, so the note opens with U+FFFD where
  // the half emoji was.
  const auto opened = ok("OpenFile", {path});
  EXPECT_EQ(opened["blocks"][0]["content"], "<p>" + kReplacement + "</p>");
  EXPECT_EQ(opened["fileId"], saved["fileId"]);

  // This time the broken escape is in the file itself, here the second half of a pair, and the
  // note must still open with its id.
  testing::writeText(path, R"({"fileId": "escaped-id", "blocks": [{"content": "\udc00"}]})");
  EXPECT_EQ(ok("OpenFile", {path})["fileId"], "escaped-id");
}

TEST_F(JsonReadingStoreTest, SavingKeepsTheIdThatOpeningAnswers) {
  const std::string path = (root() / "bom.mathloom").string();
  testing::writeText(path, "\xEF\xBB\xBF{\"version\": 1, \"fileId\": \"with-bom\", \"blocks\": []}");
  EXPECT_EQ(ok("OpenFile", {path})["fileId"], "with-bom");
  // Saving over an existing file takes over the id found in it. If the byte order mark made that
  // read fail, the note would get a different id from the one OpenFile just answered.
  EXPECT_EQ(ok("SaveFile", {path, Json::array(), nullptr})["fileId"], "with-bom");

  testing::writeText(path, R"({"fileId": 5, "fileId": "dup"})");
  EXPECT_EQ(call("OpenFile", {path})["error"], "Invalid file format");
  // Opening refuses this file for its repeated key, so saving must not adopt either id from it;
  // the save itself still succeeds.
  EXPECT_NE(ok("SaveFile", {path, Json::array(), nullptr})["fileId"], "dup");
}

TEST_F(JsonReadingStoreTest, AnIndexWithAByteOrderMarkIsRead) {
  const auto id = createFile("Kept");
  const std::string text = indexText();
  // Puts the mark before a genuine index, so the mark is the one difference from what the
  // application wrote.
  testing::writeText(libraryIndexPath(), "\xEF\xBB\xBF" + text);
  const auto lib = ok("GetLibrary");
  ASSERT_EQ(lib["files"].size(), 1u);
  EXPECT_EQ(lib["files"][0]["id"], id);
  // Adding a file changes the index, and finding both files afterwards shows that the existing
  // entry was read first and not overwritten.
  createFile("Second");
  EXPECT_EQ(library().files.size(), 2u);
  // An index that differs just by the mark must not lead to a .bak file.
  EXPECT_FALSE(fs::exists(libraryIndexPath().string() + ".bak"));
}

}  // namespace
}  // namespace mathloom
