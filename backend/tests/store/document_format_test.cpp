// The document file: what readers accept, the exact bytes writers produce,
// and the preview text.
#include <gtest/gtest.h>

#include "core/json_cursor.h"
#include "store/document.h"

namespace mathloom {
namespace {

using Json = nlohmann::json;

// The fields fileId, blocks and settings may be null or absent, and a document that is just null
// reads as an empty one. The version must be written as a plain integer, so 1.0 and 1e2 fail
// although their values are whole, and so does one too large to hold. Unknown keys are accepted,
// but an entry of blocks must be an object.
TEST(DocumentDecodeTest, AcceptsAndRefusesByTheTypeRules) {
  const struct {
    const char* text;
    bool valid;
    const char* fileId;
  } cases[] = {
      {R"({"version": 1, "fileId": "a", "blocks": [], "settings": {"skin": "s"}, "savedAt": "t"})", true, "a"},
      {"null", true, ""},
      {"  null  ", true, ""},
      {"{}", true, ""},
      {R"({"version": -3, "fileId": null, "blocks": null, "settings": null, "extra": [1, {"x": 2}]})", true, ""},
      {R"({"fileId": "x", "fileId": "y"})", false, ""},  // a repeated key could be read two ways
      {R"({"settings": {"customColors": {"a": "#fff", "b": null}, "unknown": 5}})", true, ""},
      {R"({"blocks": [{"id": 1, "children": [{"deep": [[[]]]}]}], "fileId": "\u00e9\ud83d\ude00"})", true,
       "\xC3\xA9\xF0\x9F\x98\x80"},
      {"{\"fileId\": \"a\xFF\x62\"}", true, "a\xEF\xBF\xBD" "b"},  // invalid UTF-8 becomes U+FFFD
      {R"({"version": 1.5})", false, ""},
      {R"({"version": 1.0})", false, ""},
      {R"({"version": 1e2})", false, ""},
      {R"({"version": "1"})", false, ""},
      {R"({"version": 99999999999999999999})", false, ""},
      {R"({"fileId": 5})", false, ""},
      {R"({"savedAt": true})", false, ""},
      {R"({"blocks": {}})", false, ""},
      {R"({"blocks": [1]})", false, ""},
      {R"({"blocks": [null]})", false, ""},
      {R"({"settings": []})", false, ""},
      {R"({"settings": {"skin": 3}})", false, ""},
      {R"({"settings": {"customColors": {"a": 1}}})", false, ""},
      {R"({"settings": {"customColors": "red"}})", false, ""},
      {"[]", false, ""},
      {"\"text\"", false, ""},
      {"", false, ""},
      {"{", false, ""},
      {R"({"blocks": [],})", false, ""},
      {R"({"blocks": [{}, ]})", false, ""},
      {R"({"a": 01})", false, ""},
      {R"({"a": "\x"})", false, ""},
      {R"({"a": "\ud800", "fileId": "\udc00"})", true, "\xEF\xBF\xBD"},  // half a character reads as U+FFFD
      {"{\"a\": \"tab\there\"}", false, ""},
      {"{} {}", false, ""},
  };
  for (const auto& c : cases) {
    const auto doc = decodeDocument(c.text);
    EXPECT_EQ(doc.has_value(), c.valid) << c.text;
    // The in-place check used by saving must give the same verdict.
    const auto id = validDocumentId(c.text);
    EXPECT_EQ(id.has_value(), c.valid) << c.text;
    if (doc && id) {
      EXPECT_EQ(doc->fileId, c.fileId) << c.text;
      EXPECT_EQ(*id, c.fileId) << c.text;
    }
  }
}

TEST(DocumentDecodeTest, DeepNestingIsRefusedWithoutCrashing) {
  const std::string deep = "{\"blocks\": [" + std::string(200000, '[') + std::string(200000, ']') + "]}";
  EXPECT_FALSE(decodeDocument(deep));
  EXPECT_FALSE(validDocumentId(deep));
  // The document object and "blocks" take two levels.
  const auto nestedBlocks = [](int levels) {
    std::string nested = "{\"blocks\": [";
    for (int i = 0; i < levels; ++i) nested += "{\"c\": ";
    return nested + "1" + std::string(static_cast<std::size_t>(levels), '}') + "]}";
  };
  // Counting the two outer levels, this text is exactly kMaxJsonDepth deep and still accepted,
  // while one object more is refused. Both readers are held to the same limit, or saving could
  // accept a document that loading refuses.
  EXPECT_TRUE(decodeDocument(nestedBlocks(kMaxJsonDepth - 2)));
  EXPECT_TRUE(validDocumentId(nestedBlocks(kMaxJsonDepth - 2)));
  EXPECT_FALSE(decodeDocument(nestedBlocks(kMaxJsonDepth - 1)));
  EXPECT_FALSE(validDocumentId(nestedBlocks(kMaxJsonDepth - 1)));
}

TEST(DocumentEncodeTest, SortedAndRecordOrdersAreWrittenExactly) {
  SaveFile doc;
  doc.version = 1;
  doc.fileId = "id-1";
  doc.blocks = Json::parse(R"([{"type": "p", "content": "<b>a & b</b>", "id": 1.0, "Z": {"y": 1e-7, "b": [true, null]}}])");
  doc.settings = {.defaultFont = "serif", .skin = "formal", .customColors = Json{{"z", "#000"}, {"a", "\u2028"}}};
  doc.savedAt = "2025-03-04T09:05:07+01:00";
  const std::string blocks =
      "[\n    {\n      \"Z\": {\n        \"b\": [\n          true,\n          null\n        ],\n"
      "        \"y\": 1e-7\n      },\n      \"content\": \"\\u003cb\\u003ea \\u0026 b\\u003c/b\\u003e\",\n"
      "      \"id\": 1,\n      \"type\": \"p\"\n    }\n  ]";
  // Settings keys keep their declared order in both forms; only the keys inside customColors are
  // sorted, so a comes before z.
  const std::string settings =
      "{\n    \"defaultFont\": \"serif\",\n    \"skin\": \"formal\",\n    \"customColors\": {\n"
      "      \"a\": \"\\u2028\",\n      \"z\": \"#000\"\n    }\n  }";
  EXPECT_EQ(encodeDocumentSorted(doc), "{\n  \"blocks\": " + blocks + ",\n  \"fileId\": \"id-1\",\n  \"savedAt\": "
                                           "\"2025-03-04T09:05:07+01:00\",\n  \"settings\": " + settings +
                                           ",\n  \"version\": 1\n}");
  EXPECT_EQ(encodeDocumentRecord(doc), "{\n  \"version\": 1,\n  \"fileId\": \"id-1\",\n  \"blocks\": " + blocks +
                                           ",\n  \"settings\": " + settings +
                                           ",\n  \"savedAt\": \"2025-03-04T09:05:07+01:00\"\n}");
}

TEST(DocumentEncodeTest, EmptyRecordOmitsTheIdOnlyInRecordOrder) {
  const SaveFile empty;
  const std::string settings =
      "{\n    \"defaultFont\": \"\",\n    \"skin\": \"\",\n    \"customColors\": null\n  }";
  // The record form leaves out an empty fileId but still writes an empty savedAt, and null blocks
  // stay null in both forms instead of becoming an empty array.
  EXPECT_EQ(encodeDocumentRecord(empty),
            "{\n  \"version\": 0,\n  \"blocks\": null,\n  \"settings\": " + settings + ",\n  \"savedAt\": \"\"\n}");
  EXPECT_EQ(encodeDocumentSorted(empty), "{\n  \"blocks\": null,\n  \"fileId\": \"\",\n  \"savedAt\": \"\",\n"
                                         "  \"settings\": " + settings + ",\n  \"version\": 0\n}");
}

TEST(DocumentEncodeTest, UnknownBlockKeysAndValuesSurviveARoundTrip) {
  SaveFile doc;
  doc.fileId = "x";
  doc.blocks = Json::parse(R"([{"custom": {"n": [1, 2.5, -0.0001, "s"]}, "children": null, "heading": "h"}])");
  const auto back = decodeDocument(encodeDocumentSorted(doc));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->blocks, doc.blocks);
}

// Long plain runs are copied eight bytes at a time: a character that needs
// escaping or checking must be caught at every offset of such a run.
TEST(DocumentEncodeTest, EscapesAtEveryOffsetOfALongRun) {
  for (const std::string special : {"<", ">", "&", "\"", "\\", "\n", "\x01", "\xC3\xA9", "\xFF", "\xE2\x80\xA8"}) {
    // Forty offsets put the special character at each of the eight places in a word five times
    // over; the 23 letters behind it keep it away from the end of the text.
    for (std::size_t at = 0; at < 40; ++at) {
      const std::string text = std::string(at, 'a') + special + std::string(23, 'b');
      SaveFile doc;
      doc.savedAt = text;
      const std::string written = encodeDocumentRecord(doc);
      // Quotes, backslashes and line breaks are left out of this search because the JSON text has
      // its own; the round trip below covers them.
      EXPECT_EQ(written.find_first_of("<>&\x01"), std::string::npos) << at;
      const auto back = decodeDocument(written);
      ASSERT_TRUE(back) << at;
      // Only the lone 0xFF byte may change, to U+FFFD; the other characters must come back as the
      // same bytes.
      const std::string expected = special == "\xFF" ? std::string(at, 'a') + "\xEF\xBF\xBD" + std::string(23, 'b') : text;
      EXPECT_EQ(back->savedAt, expected) << at;
      EXPECT_EQ(validDocumentId(written).has_value(), true) << at;
    }
  }
}

std::string repeated(char c, std::size_t n) { return std::string(n, c); }

// A block counts when its own content is a string with markup in it: plain text, an empty string,
// a number, a title and the content of children add nothing. Each block taken is followed by a br
// tag, and the fifth is dropped.
TEST(BuildPreviewTest, TakesUpToFourHtmlContentsWholeBlocksOnly) {
  // The block is 2004 bytes long. It is taken whole, and the 11-byte block after it is then left
  // out, so size can end the preview before four blocks are reached.
  const std::string big = "<p>" + repeated('x', 1997) + "</p>";
  const struct {
    Json blocks;
    std::string preview;
  } cases[] = {
      {Json::parse(R"([{"content": "<p>A</p>"}, {"content": "plain"}, {"content": ""}, {"content": "<p>B</p>"}])"),
       "<p>A</p><br><p>B</p><br>"},
      {Json::array({{{"content", big}}, {{"content", "<p>next</p>"}}}), big + "<br>"},
      {Json::parse(R"([{"content": "<a>"}, {"content": "<b>"}, {"content": "<c>"}, {"content": "<d>"}, {"content": "<e>"}])"),
       "<a><br><b><br><c><br><d><br>"},
      {Json::parse(R"([{"content": 5}, {"title": "<p>t</p>"}, {"children": [{"content": "<p>n</p>"}]}])"), ""},
      {Json(nullptr), ""},
      {Json::array(), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(buildPreview(c.blocks), c.preview) << c.blocks.dump().substr(0, 80);
}

TEST(BuildPreviewTest, ImagesBecomePlaceholders) {
  const std::string img = std::string(kPreviewImagePlaceholder);
  // With its 22-byte prefix this is 5022 bytes, more than the 4096 a preview may hold, so the
  // expected text comes out whole only if images are replaced before the length is limited.
  const std::string data = "data:image/png;base64," + repeated('Q', 5000);
  const struct {
    std::string html;
    std::string preview;
  } cases[] = {
      {"<p>a<img src=\"" + data + "\" alt=\"x\">b</p>", "<p>a" + img + "b</p>"},
      {"<p><IMG SRC='" + data + "'/><img\nsrc=x><img></p>", "<p>" + img + img + img + "</p>"},
      {"<p><img alt=\"a > b\" src=\"" + data + "\">after</p>", "<p>" + img + "after</p>"},
      {"<p><imgx>, <i>img</i> and &lt;img&gt;</p>", "<p><imgx>, <i>img</i> and &lt;img&gt;</p>"},
      {"<p>cut <img src=\"never closed", "<p>cut " + img},
  };
  for (const auto& c : cases) {
    // A closing bracket inside a quoted attribute does not end the tag, the name must be exactly
    // img in either case, and a tag that is never closed is replaced up to the end of the text.
    EXPECT_EQ(withImagePlaceholders(c.html), c.preview) << c.html.substr(0, 80);
    EXPECT_EQ(buildPreview(Json::array({{{"content", c.html}}})), c.preview + "<br>") << c.html.substr(0, 80);
  }
}

TEST(BuildPreviewTest, ALongBlockIsCutBetweenTagsWithinTheCap) {
  // One paragraph of many formatted words, a character reference and
  // two-byte letters, far beyond what a card shows.
  std::string html = "<p>";
  // Each word takes 27 to 30 bytes, so the paragraph is near 59000 bytes and the cap falls at
  // about word 144, amid tags and references.
  for (int i = 0; i < 2000; ++i) html += "<b class=\"w\">\xC3\xA9t&amp;" + std::to_string(i) + "</b> ";
  html += "</p>";
  const std::string preview = buildPreview(Json::array({{{"content", html}}}));
  EXPECT_LE(preview.size(), 4096u);
  EXPECT_GE(preview.size(), 4000u);
  // The preview is an exact prefix: no br tag is added and the open p is not closed.
  EXPECT_TRUE(html.starts_with(preview));
  // Never inside a tag, a reference or a character.
  EXPECT_LT(preview.rfind('<'), preview.rfind('>')) << preview.substr(preview.size() - 40);
  const std::size_t amp = preview.rfind('&');
  EXPECT_NE(preview.find(';', amp), std::string::npos);
  // 0xC3 is the first byte of the two-byte letter, so a preview ending in it would hold half a
  // character.
  EXPECT_NE(static_cast<unsigned char>(preview.back()), 0xC3);
}

}  // namespace
}  // namespace mathloom
