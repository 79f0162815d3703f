// Queue entries: merging, the 50-entry limit, the exact file form, and the
// request body.

#include <gtest/gtest.h>

#include "report/report_body.h"
#include "report/report_entry.h"
#include "report/report_queue.h"
#include "test_support.h"

namespace mathloom {
namespace {

// Feeds in a kind and a message that are too long and hold home and drive paths, and checks what
// is left of each field.
TEST(ReportEntry, IsFingerprintedRawThenScrubbedAndCut) {
  const std::string longKind(40, 'k');
  const auto e = makeReportEntry(longKind, "backend", "open /home/ann/x failed\n" + std::string(600, 'm'),
                                 "at C:\\x", "{\"route\":\"/home/ann\"}", "2026-01-02T03:04:05+01:00");
  // The kind is cut from 40 to 32 bytes, with an ellipsis added.
  EXPECT_EQ(e.kind, std::string(32, 'k') + "\u2026");
  // Scrubbing comes before cutting: "open <path> failed" and its line break take 19 bytes, and the
  // first three of the 600 m's make 22.
  EXPECT_EQ(e.message.substr(0, 22), "open <path> failed\nmmm");
  EXPECT_EQ(e.message.size(), 500 + 3u);  // cut to 500 bytes, then the 3-byte "…"
  EXPECT_EQ(e.stack, "at <path>");
  EXPECT_EQ(e.ctx, "{\"route\":\"<path>\"}");
  EXPECT_EQ(e.fingerprint.size(), 16u);
  EXPECT_EQ(e.count, 1);
}

TEST(ReportEntry, MergesByFingerprintAndKeepsTheLastFifty) {
  std::vector<ReportEntry> queue;
  // The three entries differ in their time alone, which is not part of the fingerprint, so they
  // merge into one. Its count grows to 3 and it takes the latest time.
  for (int i = 0; i < 3; ++i) mergeIntoQueue(queue, makeReportEntry("error", "backend", "boom", "", "", "t" + std::to_string(i)));
  ASSERT_EQ(queue.size(), 1u);
  EXPECT_EQ(queue[0].count, 3);
  EXPECT_EQ(queue[0].at, "t2");

  // "boom" and e1 to e49 fill the 50 places, and e50 then pushes out the entry at the front.
  for (int i = 1; i <= 50; ++i) mergeIntoQueue(queue, makeReportEntry("error", "backend", "e" + std::to_string(i), "", "", "t"));
  ASSERT_EQ(queue.size(), 50u);
  EXPECT_EQ(queue.front().message, "e1");  // "boom", the oldest, was dropped
  EXPECT_EQ(queue.back().message, "e50");
}

TEST(ReportEntry, QueueFileHasTheExactFormAndNoToken) {
  ReportEntry e{.fingerprint = "0123456789abcdef", .kind = "error", .feature = "backend", .message = "a<b & c>",
                .stack = "", .ctx = "{}", .token = "secret-token", .count = 2, .at = "2026-01-02T03:04:05+01:00"};
  const std::string expected =
      "[\n"
      "  {\n"
      "    \"fingerprint\": \"0123456789abcdef\",\n"
      "    \"kind\": \"error\",\n"
      "    \"feature\": \"backend\",\n"
      "    \"message\": \"a\\u003cb \\u0026 c\\u003e\",\n"
      "    \"stack\": \"\",\n"
      "    \"ctx\": \"{}\",\n"
      "    \"count\": 2,\n"
      "    \"at\": \"2026-01-02T03:04:05+01:00\"\n"
      "  }\n"
      "]";
  EXPECT_EQ(encodeReportQueue({e}), expected);
  const auto back = decodeReportQueue(expected);
  ASSERT_EQ(back.size(), 1u);
  // The token was never written, so the entry read back equals the original only once its token is
  // cleared.
  e.token.clear();
  EXPECT_EQ(back[0], e);
}

TEST(ReportEntry, DecodesDamagedFilesAsEmptyOrSkipsBadElements) {
  EXPECT_TRUE(decodeReportQueue("not json").empty());
  EXPECT_TRUE(decodeReportQueue("{}").empty());
  // The number 1 is not an object and is skipped. The object stays although two fields have the
  // wrong type: its kind falls back to empty and its count to 1.
  const auto queue = decodeReportQueue(R"([1, {"kind": 5, "message": "m", "count": "x", "token": "t"}])");
  ASSERT_EQ(queue.size(), 1u);
  EXPECT_EQ(queue[0].kind, "");
  EXPECT_EQ(queue[0].count, 1);
  EXPECT_EQ(queue[0].token, "t");  // accepted when a file holds it
}

// A count is how many reports an entry stands for: a file's count that is
// not a whole number from 1 up reads as 1, and merging never runs past the
// largest count.
TEST(ReportEntry, ReadsOnlyPositiveCountsAndMergesWithoutOverflow) {
  // Counts are given as text because some do not fit a long long. 9223372036854775808 is one past
  // the largest, and 18446744073709551615 would turn into -1 if it wrapped. 2.0 is refused for its
  // form, though its value is whole.
  const struct { const char* count; long long read; } cases[] = {
      {"7", 7},
      {"9223372036854775807", 9223372036854775807},
      {"0", 1},
      {"-3", 1},
      {"-9223372036854775808", 1},
      {"9223372036854775808", 1},
      {"18446744073709551615", 1},
      {"2.0", 1},
  };
  for (const auto& c : cases) {
    const auto queue = decodeReportQueue(std::string(R"([{"fingerprint": "0123456789abcdef", "count": )") + c.count + "}]");
    ASSERT_EQ(queue.size(), 1u) << c.count;
    EXPECT_EQ(queue[0].count, c.read) << c.count;
  }

  // The stored count is already the largest, so adding 1 would overflow; it has to stay where it
  // is.
  auto queue = decodeReportQueue(R"([{"fingerprint": "0123456789abcdef", "count": 9223372036854775807}])");
  mergeIntoQueue(queue, ReportEntry{.fingerprint = "0123456789abcdef", .count = 1, .at = "t"});
  EXPECT_EQ(queue[0].count, 9223372036854775807);
}

TEST(ReportBody, HasTheExactCompactForm) {
  const ReportEntry e{.fingerprint = "0123456789abcdef", .kind = "window.error", .feature = "app",
                      .message = "x<y", .stack = "s", .ctx = "{\"a\":1}", .count = 3, .at = "T"};
  const ReportOrigin origin{"1.2.3", "amd64", "beta", "iid", "linux", "linux.6.1.0"};
  // The keys are in alphabetical order with no spaces between them. The context is sent as an
  // escaped string, and < is escaped as in the queue file.
  EXPECT_EQ(buildReportBody(e, origin, "rid"),
            R"({"appVersion":"1.2.3","arch":"amd64","at":"T","channel":"beta","count":3,"ctx":"{\"a\":1}",)"
            R"("feature":"app","fingerprint":"0123456789abcdef","id":"rid","installId":"iid","kind":"window.error",)"
            R"("message":"x\u003cy","os":"linux","osVersion":"linux.6.1.0","stack":"s"})");
}

class ReportQueueFile : public testing::TempHomeTest {};

TEST_F(ReportQueueFile, KeepsTokensInMemoryOnly) {
  ReportQueue queue(root() / "data" / "pending-reports.json");
  auto e = makeReportEntry("manual", "app", "boom", "", "", "T");
  e.token = "tok";
  queue.add(e);
  // The token has to stay available in memory while the file on disk goes without it.
  EXPECT_EQ(queue.snapshot().at(0).token, "tok");
  EXPECT_EQ(testing::readText(queue.file()).find("tok"), std::string::npos);
  // A later run reads the file without the token.
  EXPECT_EQ(ReportQueue(queue.file()).snapshot().at(0).token, "");
}

TEST_F(ReportQueueFile, RemovingDeliveredKeepsWhatArrivedMeanwhile) {
  ReportQueue queue(root() / "pending-reports.json");
  queue.add(makeReportEntry("error", "backend", "a", "", "", "T"));
  queue.add(makeReportEntry("error", "backend", "b", "", "", "T"));
  // This copy stands for what a sender took: a and b, with a count of 1 each. What is added
  // afterwards does not change it.
  const auto sent = queue.snapshot();
  queue.add(makeReportEntry("error", "backend", "a", "", "", "T2"));  // merged while sending
  queue.add(makeReportEntry("error", "backend", "c", "", "", "T"));
  // Delivered counts are subtracted, not whole entries dropped. Here a goes from 2 to 1 and stays
  // for its second report, b reaches 0 and goes, and c was not in the copy and is left alone.
  queue.removeDelivered(sent);
  const auto left = queue.snapshot();
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0].message, "a");
  EXPECT_EQ(left[0].count, 1);
  EXPECT_EQ(left[1].message, "c");
}

}  // namespace
}  // namespace mathloom
