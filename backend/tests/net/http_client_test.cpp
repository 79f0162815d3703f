// The shared HTTP client against the local fixture server.

#include "net/http_client.h"

#include <gtest/gtest.h>

#include <thread>

#include "fixture_http_server.h"

namespace mathloom::net {
namespace {

using namespace std::chrono_literals;
using Kind = HttpError::Kind;

TEST(HttpClient, SendsMethodHeadersAndBodyAndReadsTheAnswer) {
  testing::FixtureHttpServer server;
  server.answer(200, "pong");
  HttpRequest request{.method = "POST", .url = server.baseUrl() + "/report", .body = "{\"a\":1}"};
  request.headers = {{"Content-Type", "application/json"}, {"Authorization", "Bearer t"}};
  auto response = httpRequest(request);
  ASSERT_TRUE(response) << response.error().message;
  EXPECT_EQ(response->status, 200);
  EXPECT_EQ(response->body, "pong");
  const auto seen = server.requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].method, "POST");
  EXPECT_EQ(seen[0].path, "/report");
  // The names were sent capitalised but are looked up in lower case. A missing name makes at()
  // throw, which fails the test.
  EXPECT_EQ(seen[0].headers.at("content-type"), "application/json");
  EXPECT_EQ(seen[0].headers.at("authorization"), "Bearer t");
  EXPECT_EQ(seen[0].body, "{\"a\":1}");
}

TEST(HttpClient, RefusesHeadersThatWouldSplitIntoMoreLines) {
  testing::FixtureHttpServer server;
  server.answer(200, "pong");
  // The two strings of a pair become a name and a value, and a break in either must be refused.
  // The NUL case needs an explicit length, since a plain literal would end at the NUL and test an
  // ordinary value.
  const std::pair<std::string, std::string> cases[] = {
      {"Authorization", "Bearer t\r\nX-Injected: 1"},
      {"Authorization", "Bearer t\nX-Injected: 1"},
      {"Authorization", std::string("Bearer t\0X-Injected: 1", 23)},
      {"X-Name\r\nX-Injected", "1"},
  };
  for (const auto& header : cases) {
    HttpRequest request{.method = "POST", .url = server.baseUrl() + "/report", .body = "{}"};
    request.headers = {header};
    auto response = httpRequest(request);
    ASSERT_FALSE(response) << header.first;
    EXPECT_EQ(response.error().kind, Kind::Network);
    EXPECT_NE(response.error().message.find("line break or NUL"), std::string::npos) << response.error().message;
  }
  // The refusal has to come before anything is sent: the server would have answered 200, yet it
  // saw no request from the four cases.
  EXPECT_TRUE(server.requests().empty());
}

TEST(HttpClient, StreamsTheBodyAndCutsItAtTheLimit) {
  testing::FixtureHttpServer server;
  const std::string big(100000, 'x');
  server.answer(200, big);
  std::string streamed;
  std::uint64_t lastProgress = 0;
  HttpRequest request{.url = server.baseUrl() + "/file"};
  // Returning true asks for more of the body. With onBody set the pieces go to the callback alone,
  // so response->body is expected to stay empty.
  request.onBody = [&](std::string_view chunk) { streamed.append(chunk); return true; };
  request.onProgress = [&](std::uint64_t received, std::uint64_t) { lastProgress = received; };
  auto response = httpRequest(request);
  ASSERT_TRUE(response);
  EXPECT_EQ(streamed, big);
  EXPECT_TRUE(response->body.empty());
  EXPECT_EQ(lastProgress, big.size());

  // The body is still 100000 bytes, so a limit of 1000 must end the transfer as TooLarge instead
  // of returning a shortened body as a success.
  request.maxBodyBytes = 1000;
  auto cut = httpRequest(request);
  ASSERT_FALSE(cut);
  EXPECT_EQ(cut.error().kind, Kind::TooLarge);

  // The limit now equals the body's size and cannot be what stops the transfer. That leaves the
  // callback's false as the cause of Aborted.
  request.maxBodyBytes = big.size();
  request.onBody = [](std::string_view) { return false; };
  auto aborted = httpRequest(request);
  ASSERT_FALSE(aborted);
  EXPECT_EQ(aborted.error().kind, Kind::Aborted);
}

TEST(HttpClient, GivesUpAtTheTimeLimitAndOnCancel) {
  testing::FixtureHttpServer server;
  server.hang();
  HttpRequest request{.url = server.baseUrl() + "/slow", .timeout = 300ms};
  auto started = std::chrono::steady_clock::now();
  auto timedOut = httpRequest(request);
  ASSERT_FALSE(timedOut);
  EXPECT_EQ(timedOut.error().kind, Kind::Timeout);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);

  std::stop_source stop;
  // The result expected below is Cancelled and not Timeout, so 0ms must not act as a limit that
  // has already passed.
  request.timeout = 0ms;
  request.cancel = stop.get_token();
  // The timed-out request was the server's first, so a count of 2 means the second has arrived.
  // Stopping only then cancels a call in flight, not one that has yet to start.
  std::jthread canceller([&] {
    testing::FixtureHttpServer* s = &server;
    while (s->requests().size() < 2) std::this_thread::sleep_for(5ms);
    stop.request_stop();
  });
  started = std::chrono::steady_clock::now();
  auto cancelled = httpRequest(request);
  ASSERT_FALSE(cancelled);
  EXPECT_EQ(cancelled.error().kind, Kind::Cancelled);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
  server.answer(204);  // releases the held connections
}

TEST(HttpClient, ReportsNetworkFailuresWithTheirText) {
  // Nothing normally listens on port 1 of the loopback address, so the connection is refused at
  // once and the 2s limit is not what ends the call.
  auto refused = httpRequest({.url = "http://127.0.0.1:1/report", .timeout = 2s});
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().kind, Kind::Network);
  EXPECT_FALSE(refused.error().message.empty());
  auto wrongScheme = httpRequest({.url = "file:///etc/passwd"});
  ASSERT_FALSE(wrongScheme);
}

}  // namespace
}  // namespace mathloom::net
