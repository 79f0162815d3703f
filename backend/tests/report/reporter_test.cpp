// The reporter against the local fixture endpoint: flushes, the switch,
// ReportError and the diagnostics upload.

#include "report/reporter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "fixture_http_server.h"
#include "wait_until.h"
#include "test_support.h"
#include "report/report_sender.h"

namespace mathloom {
namespace {

using namespace std::chrono_literals;

// Each test gets a fresh temporary home and its own server, and the reporters it makes write to
// the one queue file under data(). Two reporters in a test therefore see the same stored reports.
// A reporter's preferences capture this fixture, so it must not outlive the test body.
class ReporterTest : public testing::TempHomeTest {
 protected:
  // The time limit applies to one request, not to a whole flush. A test that hands in
  // runInBackground decides when a task runs: it can keep the task and call it later, or drop it
  // so that nothing is sent behind its back.
  std::unique_ptr<Reporter> makeReporter(std::string baseUrl, std::chrono::milliseconds timeout = 5s,
                                         std::function<void(std::function<void(std::stop_token)>)> runInBackground = {}) {
    ReporterOptions o;
    o.runInBackground = std::move(runInBackground);
    o.queueFile = data() / "pending-reports.json";
    o.logPath = data() / "logs" / "app.log";
    o.logsDir = data() / "logs";
    o.origin = {"1.0.0", "amd64", "stable", "", "linux", "linux.test"};
    o.endpoint = {std::move(baseUrl), timeout};
    o.preferences = {[this] {
                       // The exchange lets the hook run once even if two threads read the switch
                       // together, and without a hook the flag stays untouched. The switch is
                       // loaded after the hook returns, so a change that got through during the
                       // hook is what the reporter sees.
                       if (onEnabledRead && !enabledReadSeen.exchange(true)) onEnabledRead();
                       return enabled.load();
                     },
                     [] { return std::string("install-1"); }, [this](bool value) { enabled = value; }};
    // A fixed clock lets a test compare an entry's time exactly.
    o.now = [] { return std::string("2026-01-02T03:04:05+01:00"); };
    return std::make_unique<Reporter>(std::move(o));
  }
  // The number keeps the messages apart. Equal reports are folded into one entry with a count, as
  // the wiring test shows with two equal log errors, and then n calls would not give n entries.
  void queueNumbered(Reporter& r, int n) {
    for (int i = 1; i <= n; ++i) r.queueReport("error", "backend", "e" + std::to_string(i));
  }
  static std::vector<std::string> messages(const std::vector<ReportEntry>& queue) {
    std::vector<std::string> out;
    for (const auto& e : queue) out.push_back(e.message);
    return out;
  }
  // Lists the messages in the order the requests reached the server, which is how the tests check
  // sending order. A body that is not JSON or has no message throws and fails the test.
  static std::vector<std::string> sentMessages(const testing::FixtureHttpServer& server) {
    std::vector<std::string> out;
    for (const auto& r : server.requests()) out.push_back(nlohmann::json::parse(r.body).at("message"));
    return out;
  }

  testing::FixtureHttpServer server;
  // Atomic because the setter can run on a second thread while the reporter reads the switch on
  // the first, as in the race test below.
  std::atomic<bool> enabled = true;
  // Runs once, the first time the reporter looks at the switch.
  std::function<void()> onEnabledRead;
  std::atomic<bool> enabledReadSeen = false;
};

// One flush stops after five successes: of e1 to e8 it sends e1 to e5 and leaves e6 to e8 queued
// in order. No token was given with these reports, so the requests must carry no authorization
// header.
TEST_F(ReporterTest, FlushSendsAtMostFiveInOrderAndKeepsTheRest) {
  auto reporter = makeReporter(server.baseUrl());
  queueNumbered(*reporter, 8);
  const auto outcome = reporter->flush();
  EXPECT_EQ(outcome.sent, 5);
  EXPECT_EQ(sentMessages(server), (std::vector<std::string>{"e1", "e2", "e3", "e4", "e5"}));
  EXPECT_EQ(messages(reporter->queue().snapshot()), (std::vector<std::string>{"e6", "e7", "e8"}));
  const auto request = server.requests().at(0);
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.path, "/report");
  EXPECT_EQ(request.headers.at("content-type"), "application/json");
  EXPECT_FALSE(request.headers.contains("authorization"));
  const auto body = nlohmann::json::parse(request.body);
  EXPECT_EQ(body.at("installId"), "install-1");
  EXPECT_EQ(body.at("os"), "linux");
  EXPECT_EQ(body.at("kind"), "error");
}

// The queue holds e1, big, huge, e2 to e6. The flush sends e1 and big, fails on huge, and goes on
// with e2, e3 and e4, which makes five successes. A failure does not count towards the five, and
// huge keeps its place ahead of e5 and e6, which were not tried.
TEST_F(ReporterTest, FailedEntriesAndThoseAfterTheFifthSuccessStayInOrder) {
  auto reporter = makeReporter(server.baseUrl());
  reporter->queueReport("error", "backend", "e1");
  // Large but within the limit: 1900 bytes of stack and 1900 of context leave room for the other
  // fields below 8192. It shows that size alone does not hold a report back.
  reporter->queueReport("error", "backend", "big", std::string(1900, 's'), std::string(1900, 'c'));
  reporter->queue().add(makeReportEntry("error", "backend", "huge", std::string(2000, 's'), std::string(2000, 'c'),
                                        std::string(5000, 't')));  // a body beyond 8192 bytes
  for (int i = 2; i <= 6; ++i) reporter->queueReport("error", "backend", "e" + std::to_string(i));
  const auto outcome = reporter->flush();
  EXPECT_EQ(outcome.sent, 5);
  EXPECT_EQ(outcome.failed, 1);
  EXPECT_EQ(messages(reporter->queue().snapshot()), (std::vector<std::string>{"huge", "e5", "e6"}));

  // The second flush has huge, e5 and e6 to try. Huge is still too large and the server answers
  // 500 to the others, so nothing leaves the queue and its file must stay the same byte for byte.
  const std::string before = testing::readText(data() / "pending-reports.json");
  server.answer(500);
  EXPECT_EQ(reporter->flush().sent, 0);
  EXPECT_EQ(testing::readText(data() / "pending-reports.json"), before);  // untouched when nothing went
}

TEST_F(ReporterTest, SendingFailsWithTheStatedTexts) {
  const auto entry = makeReportEntry("error", "backend", "boom", "", "", "T");
  const ReportOrigin origin{"1", "amd64", "stable", "", "linux", "linux"};
  struct Case {
    int status;
    std::string error;
  };
  // Success means 200 or 204 and not the whole 2xx range: 201 counts as a rejection just like 500.
  for (const auto& c : {Case{200, ""}, Case{204, ""}, Case{201, "report rejected: 201"},
                        Case{500, "report rejected: 500"}}) {
    server.answer(c.status);
    auto sent = sendReportEntry(entry, origin, {server.baseUrl(), 5s});
    EXPECT_EQ(sent ? "" : sent.error(), c.error) << c.status;
  }
  // The stack alone is beyond 8192 bytes, so the body is refused with a text of its own instead of
  // a status. The test compares the start and end of that text, since the number between them
  // depends on how the whole entry is written as JSON.
  auto big = entry;
  big.stack = std::string(9000, 's');
  auto refused = sendReportEntry(big, origin, {server.baseUrl(), 5s});
  ASSERT_FALSE(refused);
  EXPECT_TRUE(refused.error().starts_with("report body too large (")) << refused.error();
  EXPECT_TRUE(refused.error().ends_with(" bytes)"));
}

TEST_F(ReporterTest, AHangingEndpointCostsOneTimeLimitPerEntryAndLosesNothing) {
  // The eight-second limit is the endpoint's setting; a short one keeps the test quick.
  auto reporter = makeReporter(server.baseUrl(), 300ms);
  // With 300 ms for each entry the flush takes about 600 ms. The bound of 4 s leaves slow machines
  // room and still fails if the default of eight seconds were used. Two failures show that a
  // timeout does not end the flush before the second entry is tried.
  queueNumbered(*reporter, 2);
  server.hang();
  const auto started = std::chrono::steady_clock::now();
  const auto outcome = reporter->flush();
  EXPECT_EQ(outcome.sent, 0);
  EXPECT_EQ(outcome.failed, 2);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 4s);
  EXPECT_EQ(messages(reporter->queue().snapshot()), (std::vector<std::string>{"e1", "e2"}));
  server.answer(204);
  EXPECT_EQ(reporter->flush().sent, 2);
  EXPECT_TRUE(reporter->queue().snapshot().empty());
}

// The fixture's reporters are given a time limit explicitly, so the default needs this check of
// its own.
TEST(ReportEndpoint, DefaultsToEightSeconds) { EXPECT_EQ(ReportEndpoint{}.timeout, 8s); }

TEST_F(ReporterTest, ReportErrorQueuesWithDefaultsAndStartsOneFlushThatSendsTheToken) {
  // Tasks are collected here and not run, so the test can look at the queue between reporting and
  // flushing and can count how many flushes were started.
  std::vector<std::function<void(std::stop_token)>> started;
  auto reporter = makeReporter(server.baseUrl(), 5s,
                               [&](std::function<void(std::stop_token)> task) { started.push_back(std::move(task)); });
  // The fields here are unusable in different ways: an empty kind, a feature that is not a string,
  // a blank message, and a time the page may not set. Each falls back to a default and the report
  // is still accepted.
  EXPECT_EQ(reporter->reportError({{"kind", ""}, {"feature", 7}, {"message", "  "}, {"token", "tok-1"}, {"at", "x"}}),
            (nlohmann::json{{"success", true}}));
  ASSERT_EQ(started.size(), 1u);
  const auto queued = reporter->queue().snapshot();
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0].kind, "manual");
  EXPECT_EQ(queued[0].feature, "app");
  EXPECT_EQ(queued[0].message, "Unknown error");
  EXPECT_EQ(queued[0].at, "2026-01-02T03:04:05+01:00");  // the backend's own time
  // The token is held for the sending but must not reach the disk with the queued report.
  EXPECT_EQ(testing::readText(data() / "pending-reports.json").find("tok-1"), std::string::npos);

  reporter->reportError({{"message", "second"}});
  EXPECT_EQ(started.size(), 1u);  // a flush already waits and will take this one too
  // An empty stop token can never ask for a stop, so the flush runs to its end. It sends both
  // reports, and the token goes only with the one it came with: the second request has no
  // authorization header.
  started[0]({});
  ASSERT_EQ(server.requests().size(), 2u);
  EXPECT_EQ(server.requests()[0].headers.at("authorization"), "Bearer tok-1");
  EXPECT_FALSE(server.requests()[1].headers.contains("authorization"));
  EXPECT_TRUE(reporter->queue().snapshot().empty());
}

// Turning the switch off empties the queue and makes reportError answer with skipped, while
// queueReport goes on collecting. A flush then sends nothing but keeps what was collected, so
// after switching on again exactly one report goes out, the one logged while off and not the one
// queued before.
TEST_F(ReporterTest, TheSwitchOffSkipsEmptiesTheQueueAndStopsSending) {
  auto reporter = makeReporter(server.baseUrl());
  server.hang();
  reporter->queueReport("error", "backend", "queued before");
  EXPECT_EQ(reporter->setErrorReporting(false), (nlohmann::json{{"success", true}, {"errorReportingEnabled", false}}));
  EXPECT_FALSE(enabled);
  EXPECT_TRUE(reporter->queue().snapshot().empty());
  EXPECT_EQ(reporter->reportError({{"message", "x"}}), (nlohmann::json{{"success", true}, {"skipped", true}}));
  reporter->queueReport("error", "backend", "logged while off");  // the backend's own reports still collect
  EXPECT_EQ(reporter->flush().sent, 0);
  EXPECT_EQ(messages(reporter->queue().snapshot()), (std::vector<std::string>{"logged while off"}));
  EXPECT_TRUE(server.requests().empty());
  server.answer(204);

  reporter->setErrorReporting(true);
  EXPECT_EQ(reporter->flush().sent, 1);
}

TEST_F(ReporterTest, AReportRacingTheSwitchOffIsNotLeftInTheQueue) {
  // The runner drops the flush task, so no sending can empty the queue. If it is empty at the end,
  // the switch-off cleared it.
  auto reporter = makeReporter(server.baseUrl(), 5s, [](std::function<void(std::stop_token)>) {});
  std::thread switchOff;
  onEnabledRead = [&] {
    // The page's report has been let in; the user turns reporting off now.
    switchOff = std::thread([&] { reporter->setErrorReporting(false); });
    // Gives the other thread time to reach the reporter while this report is still being handled.
    std::this_thread::sleep_for(100ms);
  };
  // The answer has no skipped member, so the switch still read true after the pause: the
  // switch-off must wait until the report is queued. It then clears the queue with that report in
  // it. Were the clearing to come first, the report would be left behind with reporting off.
  EXPECT_EQ(reporter->reportError({{"message", "sent as the switch went off"}}), (nlohmann::json{{"success", true}}));
  switchOff.join();
  EXPECT_FALSE(enabled);
  EXPECT_TRUE(reporter->queue().snapshot().empty());
}

TEST_F(ReporterTest, TheScheduleFlushesFirstAfterItsDelayThenAtItsInterval) {
  auto reporter = makeReporter(server.baseUrl());
  reporter->queueReport("error", "backend", "first");
  // Declared after the reporter, so an early return from a failed ASSERT stops and joins this
  // thread before the reporter it uses is destroyed. The first flush comes after 30 ms, later ones
  // at 60 ms.
  std::jthread flusher([&](std::stop_token stop) { runFlushSchedule(*reporter, stop, {30ms, 60ms}); });
  ASSERT_TRUE(testing::waitUntil([&] { return server.requests().size() == 1; }));
  reporter->queueReport("error", "backend", "second");
  ASSERT_TRUE(testing::waitUntil([&] { return server.requests().size() == 2; }));
  EXPECT_EQ(sentMessages(server), (std::vector<std::string>{"first", "second"}));

  // Quitting while a send hangs ends the send too, well before its time limit.
  server.hang();
  reporter->queueReport("error", "backend", "third");
  ASSERT_TRUE(testing::waitUntil([&] { return server.requests().size() == 3; }));
  // The third request has reached the server but gets no answer. Its time limit is 5 s, so joining
  // in under 2 s means the stop request itself broke off the send. The unsent report has to remain
  // in the queue.
  const auto stopping = std::chrono::steady_clock::now();
  flusher.request_stop();
  flusher.join();
  EXPECT_LT(std::chrono::steady_clock::now() - stopping, 2s);
  EXPECT_EQ(messages(reporter->queue().snapshot()), (std::vector<std::string>{"third"}));
  server.answer(204);
}

TEST_F(ReporterTest, DiagnosticsAnswerForAcceptedDisabledAndOffline) {
  std::string log;
  // The log grows past 10000 bytes, well over the 3000 the tail may hold, so the record has to cut
  // it. The line with a path is added last to make sure it falls inside the tail.
  for (int i = 0; log.size() < 10000; ++i) log += "2026-01-02 03:04:05.000 [INFO] line " + std::to_string(i) + "\n";
  log += "2026-01-02 03:04:06.000 [ERROR] open /home/ann/Algebra.mathloom: denied\n";
  testing::writeText(data() / "logs" / "app.log", log);

  auto reporter = makeReporter(server.baseUrl());
  for (const char* m : {"a", "b", "c"}) reporter->queueReport("error", "backend", m);
  server.hang();  // the queued reports stay put; only the upload is answered below
  // Waits until the upload has arrived before changing the answer, so the request that was left
  // hanging is the one accepted. It needs its own thread because sendDiagnostics blocks until
  // then.
  std::thread release([&] {
    testing::waitUntil([&] { return server.requests().size() == 1; });
    server.answer(204);
  });
  const auto accepted = reporter->sendDiagnostics();
  release.join();
  EXPECT_EQ(accepted.at("success"), true);
  EXPECT_EQ(accepted.at("uploaded"), true);
  EXPECT_FALSE(accepted.contains("reason"));
  const std::string reference = accepted.at("reportId");
  EXPECT_EQ(reference.size(), 8u);
  EXPECT_EQ(accepted.at("path"), (data() / "logs" / ("diagnostics-" + reference + ".json")).string());

  const auto record = nlohmann::json::parse(testing::readText(accepted.at("path").get<std::string>()));
  EXPECT_EQ(record.at("queuedReports"), 3);
  ASSERT_EQ(record.at("fingerprints").size(), 3u);
  EXPECT_TRUE(record.at("fingerprints")[0].get<std::string>().starts_with("error:"));
  // Six characters for the prefix "error:" and sixteen for the rest, 22 in all.
  EXPECT_EQ(record.at("fingerprints")[0].get<std::string>().size(), 6u + 16u);
  EXPECT_EQ(record.at("id").get<std::string>().substr(0, 8), reference);
  const std::string tail = record.at("logTail");
  EXPECT_LE(tail.size(), 3000u);
  // The path is replaced together with the colon that follows it: "open
  // /home/ann/Algebra.mathloom: denied" becomes "open <path> denied".
  EXPECT_TRUE(tail.ends_with("[ERROR] open <path> denied\n")) << tail.substr(tail.size() - 80);
  EXPECT_EQ(tail.find("/home/ann"), std::string::npos);

  const auto upload = nlohmann::json::parse(server.requests().at(0).body);
  EXPECT_EQ(upload.at("kind"), "diagnostics");
  EXPECT_EQ(upload.at("feature"), "support");
  EXPECT_EQ(upload.at("message"), "User submitted diagnostics");
  EXPECT_LE(upload.at("ctx").get<std::string>().size(), 2003u);  // cut to 2000 bytes plus "…"

  enabled = false;
  // With reporting off the diagnostics file is still written for the user, and nothing is sent.
  // The request count stays at one, which also shows that the three queued reports did not go out
  // with the upload.
  const auto disabled = reporter->sendDiagnostics();
  EXPECT_EQ(disabled.at("uploaded"), false);
  EXPECT_EQ(disabled.at("reason"), "reporting disabled");
  EXPECT_TRUE(fs::exists(disabled.at("path").get<std::string>()));
  EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(ReporterTest, OfflineDiagnosticsAreQueuedAndDeliveredByTheNextFlush) {
  // Relies on nothing listening at port 1 of this machine, so the connection fails at once and the
  // time limit hardly matters.
  auto offline = makeReporter("http://127.0.0.1:1", 2s);
  const auto answer = offline->sendDiagnostics();
  EXPECT_EQ(answer.at("success"), true);
  EXPECT_EQ(answer.at("uploaded"), false);
  EXPECT_EQ(answer.at("reason"), "queued (offline)");
  EXPECT_TRUE(fs::exists(answer.at("path").get<std::string>()));
  const auto queued = offline->queue().snapshot();
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0].kind, "diagnostics");

  // A second reporter over the same file stands in for the next start of the app: it finds the
  // entry the first one stored and delivers it.
  auto online = makeReporter(server.baseUrl());
  EXPECT_EQ(online->flush().sent, 1);
  EXPECT_EQ(nlohmann::json::parse(server.requests().at(0).body).at("kind"), "diagnostics");
  EXPECT_TRUE(online->queue().snapshot().empty());
}

}  // namespace
}  // namespace mathloom
