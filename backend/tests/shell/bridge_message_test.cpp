// The bridge's wire form, dispatch, and calls at quit.
#include "shell/bridge_message.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "app/app.h"
#include "core/json_reader.h"
#include "test_support.h"

namespace mathloom {
namespace {

// Arguments may be left out, which gives an empty array, so an operation without parameters needs
// no args member.
TEST(BridgeMessageTest, ParsesCallsThatCarryTheToken) {
  const auto call = parseBridgeMessage(R"({"token":"t0k","name":"CreateFile","args":["a",null]})", "t0k");
  ASSERT_TRUE(call) << call.error().error;
  EXPECT_EQ(call->name, "CreateFile");
  EXPECT_EQ(call->args, nlohmann::json::parse(R"(["a",null])"));

  const auto noArgs = parseBridgeMessage(R"({"token":"t0k","name":"GetLibrary"})", "t0k");
  ASSERT_TRUE(noArgs);
  EXPECT_EQ(noArgs->args, nlohmann::json::array());
}

TEST(BridgeMessageTest, RefusesMalformedAndForeignMessages) {
  const std::string refused = "bridge call refused: not from the application page";
  // The token must match as a whole: "t0" is too short and "t0kk" too long for "t0k", and a number
  // is no token. A wrong token is reported before a missing name, so a foreign sender learns
  // nothing about the rest of its message.
  const std::pair<std::string_view, std::string> cases[] = {
      {"", "malformed bridge message"},
      {"not json", "malformed bridge message"},
      {R"(["GetLibrary"])", "malformed bridge message"},
      {R"({"name":"GetLibrary","args":[]})", refused},
      {R"({"token":"t0","name":"GetLibrary"})", refused},
      {R"({"token":"t0kk","name":"GetLibrary"})", refused},
      {R"({"token":7,"name":"GetLibrary"})", refused},
      {R"({"token":"t0k","args":[]})", "malformed bridge message: operation name missing"},
      {R"({"token":"t0k","name":"","args":[]})", "malformed bridge message: operation name missing"},
      {R"({"token":"t0k","name":"GetLibrary","args":{"a":1}})", "GetLibrary: arguments must be a JSON array"},
  };
  for (const auto& [text, error] : cases) {
    const auto call = parseBridgeMessage(text, "t0k");
    ASSERT_FALSE(call) << text;
    EXPECT_EQ(call.error().error, error) << text;
  }
  // Without a token of its own the bridge accepts nothing.
  EXPECT_FALSE(parseBridgeMessage(R"({"token":"","name":"GetLibrary"})", ""));
}

// The arguments are read by the same rules as a document: what a note's text
// holds reaches the store exactly as it would from its file.
TEST(BridgeMessageTest, ArgumentsReadLikeDocuments) {
  // Gives depth opening brackets followed by as many closing ones. With the two outer levels,
  // kMaxJsonDepth - 2 lands exactly on the limit and kMaxJsonDepth - 1 goes one beyond it.
  const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  // The message object and the argument list take two levels.
  const std::string deepest = nested(kMaxJsonDepth - 2), tooDeep = nested(kMaxJsonDepth - 1);
  // Escapes, lone surrogates, broken UTF-8, nesting, a repeated member, a bad escape and a number
  // out of range: places where two readers could easily disagree.
  const std::string values[] = {
      R"("quote \" slash \/ back \\ controls \b\f\n\r\t")",
      R"("\u0041\u00e9\u20ac \ud83d\ude00")",
      R"("lone \ud83d, \ude00 and \ud83d\u0041")",
      "\"bad \xff byte, \xc3\x28 pair, \xed\xa0\x80 surrogate\"",
      R"({"content": "<p>\ud83d</p>", "children": [{"a": 1e2, "b": -0, "c": null}]})",
      deepest,
      tooDeep,
      R"({"a": 1, "a": 2})",
      R"("\x")",
      "1e400",
  };
  for (const auto& value : values) {
    const std::string message = R"({"token":"t0k","name":"SaveFile","args":[)" + value + "]}";
    const auto call = parseBridgeMessage(message, "t0k");
    // The document reader sets the expected result, so the list states no outcome of its own. If
    // its rules change, the bridge has to change with them or this test fails.
    const auto document = parseJson(message);
    ASSERT_EQ(call.has_value(), document.has_value()) << value.substr(0, 60);
    if (call) {
      EXPECT_EQ(call->args, (*document)["args"]) << value.substr(0, 60);
    } else {
      EXPECT_EQ(call.error().error, "malformed bridge message") << value.substr(0, 60);
    }
  }
}

// A message from anywhere but the page is refused before its arguments are
// read: arguments that would not even parse are never looked at.
TEST(BridgeMessageTest, TheTokenIsCheckedBeforeTheArguments) {
  const std::string refused = "bridge call refused: not from the application page";
  const std::string huge = "\"" + std::string(5'000'000, 'x') + "\"";
  // Wrong, late and missing tokens all get the same refusal. The unfinished args would otherwise
  // give the malformed error, so the refusal proves that the token was judged first. The texts
  // printed on failure are cut to 60 bytes because one case holds five million.
  const std::string cases[] = {
      R"({"token":"bad","name":"SaveFile","args":[oops)",
      R"({"token":"bad","args":)" + huge + "}",
      // The token comes first; one further on is not looked for.
      R"({"name":"SaveFile","token":"t0k","args":[]})",
      R"({"args":[],"token":"t0k","name":"SaveFile"})",
      R"({})",
  };
  for (const auto& text : cases) {
    const auto call = parseBridgeMessage(text, "t0k");
    ASSERT_FALSE(call) << text.substr(0, 60);
    EXPECT_EQ(call.error().error, refused) << text.substr(0, 60);
  }
  // With the right token a damaged message is still malformed.
  EXPECT_EQ(parseBridgeMessage(R"({"token":"t0k","name":"SaveFile","args":[oops)", "t0k").error().error,
            "malformed bridge message");
  // The object is complete here, but text after it still makes the message malformed.
  EXPECT_EQ(parseBridgeMessage(R"({"token":"t0k","name":"GetLibrary"} trailing)", "t0k").error().error,
            "malformed bridge message");
}

TEST(BridgeMessageTest, TokensAreFreshAndLandInTheEntryPageHead) {
  const std::string a = newBridgeToken(), b = newBridgeToken();
  EXPECT_NE(a, b);
  EXPECT_GE(a.size(), 64u);
  // The meta element goes directly after the opening head tag, ahead of everything else in the
  // head, so it is already there when later elements are parsed.
  EXPECT_EQ(withBridgeToken("<html><head><title>M</title></head></html>", "tok"),
            R"(<html><head><meta name="mathloom-bridge" content="tok"><title>M</title></head></html>)");
}

// An unknown operation is answered with an error object of the usual form and not with an
// exception, so the page can treat each answer alike.
TEST(BridgeMessageTest, DispatchAnswersEveryCallWithAResult) {
  App app;
  const ShellBackend backend{app.operations(), app.services(), {}};
  EXPECT_EQ(dispatchBridgeCall(backend, {"NoSuchOperation", nlohmann::json::array()}),
            (nlohmann::json{{"success", false}, {"error", "unknown operation: NoSuchOperation"}}));
  const auto version = dispatchBridgeCall(backend, {"GetAppVersion", nlohmann::json::array()});
  EXPECT_EQ(version["success"], true);
  EXPECT_EQ(version["platform"], "linux");
  // Answers stay valid JSON text even when a value holds broken UTF-8.
  EXPECT_EQ(bridgeAnswerText(nlohmann::json{{"error", std::string("bad \xff byte")}}), "{\"error\":\"bad \xEF\xBF\xBD byte\"}");
}

class BridgeCallTest : public testing::TempHomeTest {
 protected:
  // Must stay before backend: members are initialised in the order they are declared, and backend
  // is built from what app returns.
  App app;
  ShellBackend backend{app.operations(), app.services(), {}};
};

// A promise takes one value and throws on a second, so a repeated answer would not pass as the
// first. Waiting on the future also keeps reply alive until the task has used it. The thread id is
// taken inside the callback to show that the call did not run on the caller's thread.
TEST_F(BridgeCallTest, EachCallRunsAsATaskAndIsAnsweredOnce) {
  std::promise<std::pair<std::string, std::thread::id>> reply;
  auto answer = reply.get_future();
  startBridgeCall(backend, {"GetAppVersion", nlohmann::json::array()},
                  [&](std::string text) { reply.set_value({std::move(text), std::this_thread::get_id()}); });
  const auto [text, thread] = answer.get();
  EXPECT_EQ(nlohmann::json::parse(text)["platform"], "linux");
  EXPECT_NE(thread, std::this_thread::get_id());
}

TEST_F(BridgeCallTest, ACallArrivingWhileClosingIsAnsweredAtOnceAndRunsNothing) {
  app.services().tasks.close();
  std::vector<std::string> replies;
  startBridgeCall(backend, {"CreateFile", nlohmann::json::array({"never", nullptr})},
                  [&](std::string text) { replies.push_back(std::move(text)); });
  // Read without waiting or locking: once the tasks are closed, the answer is given before
  // startBridgeCall returns.
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(replies[0]),
            (nlohmann::json{{"success", false}, {"error", "the application is closing"}}));
  // Calls the operation directly and not as a task, so it still works after closing. The empty
  // library shows that CreateFile was not run.
  EXPECT_EQ(app.call("GetLibrary", nlohmann::json::array())["files"].size(), 0u);
}

}  // namespace
}  // namespace mathloom
