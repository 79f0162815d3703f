// Long strings the page sends once and names afterwards: the bounded store,
// and messages that send, name and refuse them.
#include "shell/bridge_strings.h"

#include <gtest/gtest.h>

#include "core/json_cursor.h"
#include "shell/bridge_message.h"

namespace mathloom {
namespace {

using Json = nlohmann::json;

std::string message(std::string_view strings, std::string_view args, std::string_view token = "t0k") {
  std::string text = R"({"token":")" + std::string(token) + R"(","name":"SaveFile",)";
  if (!strings.empty()) text += R"("strings":)" + std::string(strings) + ",";
  return text + R"("args":)" + std::string(args) + "}";
}

TEST(BridgeStringsTest, KeepsTheMostRecentlyUsedWithinItsBounds) {
  BridgeStrings strings(10, 3);
  strings.remember("a", "aaa");
  strings.remember("b", "bbb");
  strings.remember("c", "ccc");
  ASSERT_NE(strings.find("a"), nullptr);  // now the most recent
  strings.remember("d", "ddd");           // 12 bytes: "b" goes
  EXPECT_EQ(strings.find("b"), nullptr);
  EXPECT_EQ(*strings.find("a"), "aaa");
  EXPECT_EQ(strings.bytes(), 9u);

  strings.remember("e", "e");  // four entries: the least recent, "c", goes
  EXPECT_EQ(strings.size(), 3u);
  EXPECT_EQ(strings.find("c"), nullptr);

  strings.remember("a", "AAAAA");  // a name sent again holds the new text alone
  EXPECT_EQ(*strings.find("a"), "AAAAA");
  EXPECT_EQ(strings.size(), 3u);
  EXPECT_EQ(strings.bytes(), 9u);

  strings.remember("big", std::string(11, 'x'));  // beyond the bound alone: not kept, nothing else dropped
  EXPECT_EQ(strings.find("big"), nullptr);
  EXPECT_EQ(strings.size(), 3u);
}

TEST(BridgeStringsTest, NamesResolveFromTheMessageThenFromWhatIsKept) {
  BridgeStrings strings;
  const auto first = parseBridgeMessage(message(R"({"p-1":"image one","p-2":"image two"})", R"(["/n", [@p-1, {"c": @p-2}], @p-1])"),
                                        "t0k", strings);
  ASSERT_TRUE(first) << first.error().error;
  EXPECT_EQ(first->args, Json::parse(R"(["/n", ["image one", {"c": "image two"}], "image one"])"));
  EXPECT_EQ(strings.size(), 2u);

  // Later messages name them only.
  const auto second = parseBridgeMessage(message("", R"(["/n", [@p-2, " @p-1 ", "\"@p-1"]])"), "t0k", strings);
  ASSERT_TRUE(second) << second.error().error;
  EXPECT_EQ(second->args, Json::parse(R"(["/n", ["image two", " @p-1 ", "\"@p-1"]])"));

  // A message that sends a name again reads its own text.
  const auto third = parseBridgeMessage(message(R"({"p-1":"new text"})", "[@p-1]"), "t0k", strings);
  ASSERT_TRUE(third);
  EXPECT_EQ(third->args, Json::parse(R"(["new text"])"));
  EXPECT_EQ(*strings.find("p-1"), "new text");
}

TEST(BridgeStringsTest, AMissingNameAsksForTheMessageAgain) {
  BridgeStrings strings;
  const auto call = parseBridgeMessage(message(R"({"p-1":"kept"})", "[@p-1, @p-9]"), "t0k", strings);
  ASSERT_FALSE(call);
  EXPECT_TRUE(call.error().resend);
  EXPECT_EQ(Json::parse(refusalAnswerText(call.error())),
            (Json{{"success", false}, {"error", "the shell no longer holds a string this call names"}, {"resendStrings", true}}));
  // What it sent in full is kept all the same.
  EXPECT_EQ(*strings.find("p-1"), "kept");
  // No other refusal asks for it.
  EXPECT_FALSE(Json::parse(refusalAnswerText(parseBridgeMessage("{}", "t0k").error())).contains("resendStrings"));
}

// A note whose strings are more than the shell keeps still saves: the
// message sends them all, and reads from itself.
TEST(BridgeStringsTest, AMessageLargerThanTheStoreReadsWhole) {
  BridgeStrings strings(8, 2);
  const auto call = parseBridgeMessage(message(R"({"a":"aaaaaa","b":"bbbbbb","c":"cccccc"})", "[@a, @b, @c]"), "t0k", strings);
  ASSERT_TRUE(call) << call.error().error;
  EXPECT_EQ(call->args, Json::parse(R"(["aaaaaa", "bbbbbb", "cccccc"])"));
  EXPECT_LE(strings.bytes(), 8u);
}

TEST(BridgeStringsTest, StringsMaySendAheadOfTheCall) {
  BridgeStrings strings;
  const auto ahead = parseBridgeMessage(R"({"token":"t0k","strings":{"p-1":"one","p-2":"two"}})", "t0k", strings);
  ASSERT_TRUE(ahead) << ahead.error().error;
  EXPECT_TRUE(ahead->stringsOnly);
  EXPECT_EQ(strings.size(), 2u);
  const auto call = parseBridgeMessage(message("", "[@p-2, @p-1]"), "t0k", strings);
  ASSERT_TRUE(call) << call.error().error;
  EXPECT_FALSE(call->stringsOnly);
  EXPECT_EQ(call->args, Json::parse(R"(["two", "one"])"));

  // Anything more, or less, is a call, and a malformed one here.
  for (const char* text : {R"({"token":"t0k","strings":{}})", R"({"token":"t0k","name":7,"strings":{"p-3":"x"}})",
                           R"({"token":"t0k","args":[],"strings":{"p-3":"x"}})"}) {
    const auto refused = parseBridgeMessage(text, "t0k", strings);
    ASSERT_FALSE(refused) << text;
    EXPECT_EQ(refused.error().error, "malformed bridge message: operation name missing") << text;
  }
}

TEST(BridgeStringsTest, RefusesBadNamesAndKeepsNothingFromForeignMessages) {
  const std::string tooLong(kMaxReferenceName + 1, 'n');
  const std::string cases[] = {
      message("", "[@]"),
      message("", "[@bad!]"),
      message("", "[@" + tooLong + "]"),
      message("", "[@a@b]"),
      message("", R"([@a"text"])"),
      message("", R"({@a: 1})"),
      message(R"({"a": @b})", "[]"),
      message(R"({"a": 1})", "[]"),
      message(R"({"bad name": "x"})", "[]"),
      message(R"({")" + tooLong + R"(": "x"})", "[]"),
      message(R"({"a": "x", "a": "y"})", "[]"),
      message(R"(["a"])", "[]"),
  };
  for (const auto& text : cases) {
    BridgeStrings strings;
    const auto call = parseBridgeMessage(text, "t0k", strings);
    ASSERT_FALSE(call) << text;
    EXPECT_EQ(call.error().error, "malformed bridge message") << text;
    EXPECT_FALSE(call.error().resend) << text;
  }
  // A name at the longest is fine.
  const std::string longest(kMaxReferenceName, 'n');
  BridgeStrings strings;
  EXPECT_TRUE(parseBridgeMessage(message(R"({")" + longest + R"(":"x"})", "[@" + longest + "]"), "t0k", strings));

  // Only the page's own messages leave strings behind.
  BridgeStrings untouched;
  const auto foreign = parseBridgeMessage(message(R"({"a":"planted"})", "[]", "wrong"), "t0k", untouched);
  ASSERT_FALSE(foreign);
  EXPECT_EQ(foreign.error().error, "bridge call refused: not from the application page");
  EXPECT_EQ(untouched.size(), 0u);
}

}  // namespace
}  // namespace mathloom
