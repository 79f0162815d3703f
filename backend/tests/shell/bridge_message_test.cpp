// The bridge's wire form, dispatch, and calls at quit.
#include "shell/bridge_message.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "app/app.h"
#include "test_support.h"

namespace mathloom {
namespace {

TEST(BridgeMessageTest, ParsesCallsThatCarryTheToken) {
  const auto call = parseBridgeMessage(R"({"token":"t0k","name":"CreateFile","args":["a",null]})", "t0k");
  ASSERT_TRUE(call) << call.error();
  EXPECT_EQ(call->name, "CreateFile");
  EXPECT_EQ(call->args, nlohmann::json::parse(R"(["a",null])"));

  const auto noArgs = parseBridgeMessage(R"({"token":"t0k","name":"GetLibrary"})", "t0k");
  ASSERT_TRUE(noArgs);
  EXPECT_EQ(noArgs->args, nlohmann::json::array());
}

TEST(BridgeMessageTest, RefusesMalformedAndForeignMessages) {
  const std::string refused = "bridge call refused: not from the application page";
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
    EXPECT_EQ(call.error(), error) << text;
  }
  // Without a token of its own the bridge accepts nothing.
  EXPECT_FALSE(parseBridgeMessage(R"({"token":"","name":"GetLibrary"})", ""));
}

TEST(BridgeMessageTest, TokensAreFreshAndLandInTheEntryPageHead) {
  const std::string a = newBridgeToken(), b = newBridgeToken();
  EXPECT_NE(a, b);
  EXPECT_GE(a.size(), 64u);
  EXPECT_EQ(withBridgeToken("<html><head><title>M</title></head></html>", "tok"),
            R"(<html><head><meta name="mathloom-bridge" content="tok"><title>M</title></head></html>)");
}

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
  App app;
  ShellBackend backend{app.operations(), app.services(), {}};
};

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
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(replies[0]),
            (nlohmann::json{{"success", false}, {"error", "the application is closing"}}));
  EXPECT_EQ(app.call("GetLibrary", nlohmann::json::array())["files"].size(), 0u);
}

}  // namespace
}  // namespace mathloom
