/*
 * Checks how an update manifest is read, parsed and turned into an update state. The first tests
 * hand text straight to the parser and addresses to the file URI decoder; the fixture test then
 * reads files and HTTP answers end to end. The state tests go on from there: buildUpdateState
 * takes either a parsed manifest or the error that stood in its way, and derives the flags
 * compared here. A refusal by the parser leaves no manifest at all, while a signature mismatch
 * still gives a state, with an error and no offer.
 */
#include "update/update_manifest.h"

#include <gtest/gtest.h>

#include "test_support.h"
#include "update/update_state.h"
#include "update_test_support.h"

namespace mathloom {
namespace {

using testing::signedManifest;
using testing::TestSigningKey;

TEST(UpdateManifest, DecodesEveryKey) {
  // The text opens with a UTF-8 byte-order mark and ends with an unknown key; neither may stop the
  // parse.
  const auto m = parseUpdateManifest(
      "\xEF\xBB\xBF{\"channel\":\"beta\",\"version\":\"v1.0.3\",\"publishedAt\":\"2026-01-01\",\"minSupported\":\"1.0\","
      "\"downloadUrl\":\"https://d\",\"mandatory\":true,\"notes\":[\"a\",\"b\"],\"installerUrl\":\"https://i\","
      "\"sha256\":\"AB\",\"sig\":\"c2ln\",\"size\":9007199254740993,\"payload\":\"run\",\"extra\":{\"x\":1}}");
  ASSERT_TRUE(m) << m.error();
  EXPECT_EQ(m->version, "v1.0.3");
  EXPECT_EQ(m->minSupported, "1.0");
  EXPECT_TRUE(m->mandatory);
  EXPECT_EQ(m->notes, (std::vector<std::string>{"a", "b"}));
  // This is 2^53 + 1, which a double cannot hold: a size decoded through floating point would come
  // out as 9007199254740992.
  EXPECT_EQ(m->size, 9007199254740993);
  EXPECT_EQ(m->payload, "run");
  // Absent notes stay unset instead of becoming an empty list, a difference that the JSON form of
  // the state keeps.
  EXPECT_FALSE(parseUpdateManifest("{\"version\":\"1\"}")->notes.has_value());
}

TEST(UpdateManifest, RefusesBadManifests) {
  // Well-formed JSON as a whole, so the refusal at the end of this test comes from the cut, which
  // loses the closing quote and brace.
  const std::string longText = "{\"version\":\"1.0.3\",\"pad\":\"" + std::string(70000, 'x') + "\"}";
  // Versions of blanks alone count as missing, while path steps or inner spaces make a version
  // invalid. Values of the wrong JSON type are refused, not converted: 1.3 is no version and 1.5
  // is no size.
  const struct { std::string text; std::string error; } cases[] = {
      {"{\"version\":\"\"}", "manifest missing version"},
      {"{\"version\":\"  \"}", "manifest missing version"},
      {"{}", "manifest missing version"},
      {"{\"version\":\"../../1.0\"}", "manifest invalid version"},
      {"{\"version\":\"1.0 beta\"}", "manifest invalid version"},
      {"{\"version\":1.3}", "must be a string"},
      {"{\"version\":\"1\",\"mandatory\":\"yes\"}", "must be a boolean"},
      {"{\"version\":\"1\",\"size\":1.5}", "must be an integer"},
      {"{\"version\":\"1\",\"notes\":[\"a\",2]}", "array of strings"},
      {"{\"version\":\"1\",\"notes\":\"a\"}", "array of strings"},
      {"[]", "expected an object"},
      // One byte-order mark is skipped, as by every reader; a second is not JSON.
      {"\xEF\xBB\xBF\xEF\xBB\xBF{\"version\":\"1.0.3\"}", ""},
      {"{\"version\":", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    const auto m = parseUpdateManifest(c.text);
    ASSERT_FALSE(m) << c.text;
    // The expected text need only occur somewhere in the message, which leaves the parser free to
    // add details such as the key.
    EXPECT_NE(m.error().find(c.error), std::string::npos) << c.text << " -> " << m.error();
  }
  // Cut at the limit as the reader does, the long text no longer parses.
  EXPECT_FALSE(parseUpdateManifest(std::string_view(longText).substr(0, kManifestByteLimit)));
}

TEST(UpdateManifest, FileAddressesArePercentDecodedAbsolutePaths) {
  EXPECT_EQ(filePathFromUri("file:///tmp/a%20b/latest.json").value(), "/tmp/a b/latest.json");
  // The host localhost is accepted and dropped from the path; any other, like "relative" in the
  // first address below, is expected to be refused.
  EXPECT_EQ(filePathFromUri("file://localhost/srv/x.json").value(), "/srv/x.json");
  // The other three hold a cut-off escape, one that is not hexadecimal, and an encoded NUL, at
  // which system calls would end the path early.
  for (const char* bad : {"file://relative/x", "file:///a%2", "file:///a%zz", "file:///a%00b"})
    EXPECT_FALSE(filePathFromUri(bad)) << bad;
}

class UpdateManifestReading : public testing::TempHomeTest {};

TEST_F(UpdateManifestReading, ReadsFilesAndHttpWithItsRules) {
  // The folder name holds a space so that the read works only if %20 in the address is decoded.
  testing::writeText(root() / "my dir" / "latest.json", "\xEF\xBB\xBF{\"version\":\"1.0.3\"}");
  const auto local = readUpdateManifest("file://" + (root() / "my%20dir" / "latest.json").string(), "1.0.2");
  ASSERT_TRUE(local) << local.error();
  EXPECT_EQ(local->version, "1.0.3");
  EXPECT_FALSE(readUpdateManifest("file://" + (root() / "missing.json").string(), "1.0.2"));

  testing::ReleaseHost host;
  host.serve("/latest.json", {.body = "{\"version\":\"1.0.4\"}"});
  // A body sent without its length must still be read whole.
  host.serve("/chunked.json", {.body = "{\"version\":\"1.0.5\"}", .declareLength = false});
  // Longer than the reader's limit. The reader is expected to cut it and let the parse fail, which
  // is why the message is checked below for not being about size.
  host.serve("/long.json", {.body = "{\"version\":\"1.0.3\",\"pad\":\"" + std::string(70000, 'x') + "\"}"});
  // The body is a valid manifest, so the expected error shows that the status decides before the
  // content counts.
  host.serve("/gone.json", {.status = 500, .body = "{\"version\":\"1.0.3\"}"});
  EXPECT_EQ(readUpdateManifest(host.url("/latest.json"), "1.0.2")->version, "1.0.4");
  EXPECT_EQ(readUpdateManifest(host.url("/chunked.json"), "1.0.2")->version, "1.0.5");
  EXPECT_EQ(readUpdateManifest(host.url("/gone.json"), "1.0.2").error(), "manifest http 500");
  // No answer was set up for this path, so the host replies 404.
  EXPECT_EQ(readUpdateManifest(host.url("/nothing.json"), "1.0.2").error(), "manifest http 404");
  const auto longOne = readUpdateManifest(host.url("/long.json"), "1.0.2");
  ASSERT_FALSE(longOne);
  EXPECT_EQ(longOne.error().find("larger than"), std::string::npos) << "cut, not a transport error: " << longOne.error();
  // The first request is the one for /latest.json; the version given to readUpdateManifest must
  // turn up in its User-Agent.
  const std::string head = host.requestHeads().front();
  for (const char* header : {"Accept: application/json", "Cache-Control: no-cache", "User-Agent: Mathloom/1.0.2"})
    EXPECT_NE(head.find(header), std::string::npos) << header;
}

// ---- The state built from a manifest --------------------------------------

struct StateCase {
  const char* name;
  // Left null when the case needs no change.
  nlohmann::json change;     // merged into a signed manifest of 1.0.3
  std::string current = "1.0.2";
  std::string skip = {};
  // Expected results, without defaults, so each case spells out all four.
  bool hasUpdate, verified, mandatory, skipped;
  std::string error = {};
};

// Each case alters one signed manifest or the reader's situation and checks the resulting flags.
// An offer that is unsigned or has another payload stays an offer but is not verified; a signature
// that does not fit withdraws the offer and sets an error.
TEST(UpdateState, BuildsTheOfferFromTheManifest) {
  const TestSigningKey key;
  const std::string url = "http://127.0.0.1/MathloomSetup-1.0.3.run";
  const nlohmann::json base = signedManifest(key, "1.0.3", url, "installer bytes");
  // The signature was made over the digest as signedManifest wrote it; the capitals case shows
  // that letter case must not break the check.
  const std::string upperDigest = [&] {
    std::string d = base["sha256"];
    for (auto& c : d) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return d;
  }();
  // Skipping 1.0.3-rc1 with a leading v also skips 1.0.3, yet a running 1.0.3-beta is still
  // offered 1.0.3, so the suffix counts in one comparison and not in the other. A mandatory update
  // overrides a skip: with 1.0.2 running, a minimum of 1.1 forces the update, while a minimum of
  // 1.0 is met and the skip stands. The signature covers the version text exactly, so a mere added
  // v is a mismatch.
  const StateCase cases[] = {
      {"signed run payload", {}, "1.0.2", {}, true, true, false, false},
      {"payload in capitals", {{"payload", "RUN"}}, "1.0.2", {}, true, true, false, false},
      {"other payload", {{"payload", "nsis"}}, "1.0.2", {}, true, false, false, false},
      {"digest in capitals", {{"sha256", upperDigest}}, "1.0.2", {}, true, true, false, false},
      {"same version", {}, "1.0.3", {}, false, true, false, false},
      {"pre-release running", {}, "1.0.3-beta", {}, true, true, false, false},
      {"skipped", {}, "1.0.2", "v1.0.3-rc1", true, true, false, true},
      {"min supported", {{"minSupported", "1.1"}}, "1.0.2", "1.0.3", true, true, true, false},
      {"min supported met", {{"minSupported", "1.0"}}, "1.0.2", "1.0.3", true, true, false, true},
      {"mandatory", {{"mandatory", true}}, "1.0.2", "1.0.3", true, true, true, false},
      {"unsigned", {{"sig", ""}}, "1.0.2", {}, true, false, false, false},
      {"signed over v-version", {{"version", "v1.0.3"}}, "1.0.2", {}, false, false, false, false,
       "update rejected: update signature mismatch"},
      {"tampered address", {{"installerUrl", url + "x"}}, "1.0.2", {}, false, false, false, false,
       "update rejected: update signature mismatch"},
      {"signature not base64", {{"sig", "%%%%"}}, "1.0.2", {}, false, false, false, false,
       "update rejected: illegal base64 data at input byte 0"},
  };
  for (const auto& c : cases) {
    // A fresh copy for each case, so no change carries over to the next.
    nlohmann::json text = base;
    // Merging a null patch would replace the whole manifest with null, so cases without a change
    // must skip this step.
    if (!c.change.is_null()) text.merge_patch(c.change);
    const auto manifest = parseUpdateManifest(text.dump());
    // Altered manifests must still parse; their rejection is the work of buildUpdateState.
    ASSERT_TRUE(manifest) << c.name << ": " << manifest.error();
    const UpdateState s = buildUpdateState(
        manifest, {.current = c.current, .publicKey = key.publicBase64(), .defaultDownloadUrl = "https://w/download.html",
                   .skipVersion = c.skip, .canSelfUpdate = true, .checkedAt = "2026-01-01T00:00:00Z"});
    // Success means that the manifest could be read, so it holds even for a rejected offer.
    EXPECT_TRUE(s.success) << c.name;
    EXPECT_EQ(s.hasUpdate, c.hasUpdate) << c.name;
    EXPECT_EQ(s.verified, c.verified) << c.name;
    EXPECT_EQ(s.mandatory, c.mandatory) << c.name;
    EXPECT_EQ(s.skipped, c.skipped) << c.name;
    EXPECT_EQ(s.error, c.error) << c.name;
    // Every case passes canSelfUpdate as true, and only a rejected offer turns it off; an
    // unverified one keeps it.
    EXPECT_EQ(s.canSelfUpdate, c.error.empty()) << c.name;
  }
}

// Callers of the JSON form see 17 keys when there is an error and 16 when there is none, because
// the error key is then left out and not set to null.
TEST(UpdateState, MapHasExactlyTheRecordKeys) {
  // A failed read still yields a full record, with the default download address to fall back on.
  const auto failed = updateStateToJson(buildUpdateState(std::unexpected(std::string("manifest http 404")),
                                                         {.current = "1.0.2", .publicKey = "", .defaultDownloadUrl = "https://w/d", .skipVersion = "", .checkedAt = ""}));
  EXPECT_EQ(failed["success"], false);
  EXPECT_EQ(failed["error"], "manifest http 404");
  EXPECT_EQ(failed["notes"], nlohmann::json::array());
  EXPECT_EQ(failed["downloadUrl"], "https://w/d");
  EXPECT_EQ(failed.size(), 17u);

  const auto placeholder = updateStateToJson(placeholderUpdateState("1.0.2", "https://w/d"));
  EXPECT_FALSE(placeholder.contains("error"));
  EXPECT_EQ(placeholder["success"], true);
  EXPECT_EQ(placeholder["current"], "1.0.2");
  EXPECT_EQ(placeholder["checkedAt"], "");
  EXPECT_EQ(placeholder["size"], 0);
  EXPECT_EQ(placeholder.size(), 16u);

  const auto noNotes = parseUpdateManifest("{\"version\":\"1.0.3\",\"downloadUrl\":\"https://mine\"}");
  const auto state = updateStateToJson(buildUpdateState(noNotes, {.current = "1.0.2", .publicKey = "", .defaultDownloadUrl = "https://w/d", .skipVersion = "", .checkedAt = ""}));
  // Null here means a manifest without notes, while the failed read above gives an empty list.
  EXPECT_TRUE(state["notes"].is_null());
  // The manifest's own download address wins over the default.
  EXPECT_EQ(state["downloadUrl"], "https://mine");
  EXPECT_EQ(state["hasUpdate"], true);
  EXPECT_EQ(state["verified"], false);
}

}  // namespace
}  // namespace mathloom
