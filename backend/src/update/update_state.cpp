/*
 * Turns a manifest, or the error that replaced it, into the state shown to the interface, and that
 * state into JSON. buildUpdateState is a plain decision over its inputs: it fetches and stores
 * nothing, and besides its result only writes a log line. The signature is judged before the
 * version, so a rejected manifest is not reported as an update.
 */
#include "update/update_state.h"

#include <algorithm>
#include <cctype>

#include "kernel/file_logger.h"
#include "update/update_signature.h"
#include "update/version_rules.h"

namespace mathloom {

namespace {

// The characters are taken as unsigned because tolower is undefined for negative values other than
// EOF.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

}  // namespace

nlohmann::json updateStateToJson(const UpdateState& s) {
  // Missing notes become null while an empty list stays an empty array, so a reader can tell the
  // two apart.
  nlohmann::json map = {
      {"success", s.success},         {"current", s.current},
      {"latest", s.latest},           {"hasUpdate", s.hasUpdate},
      {"mandatory", s.mandatory},     {"skipped", s.skipped},
      {"verified", s.verified},       {"canSelfUpdate", s.canSelfUpdate},
      {"installerUrl", s.installerUrl}, {"sha256", s.sha256},
      {"size", s.size},               {"downloadUrl", s.downloadUrl},
      {"notes", s.notes ? nlohmann::json(*s.notes) : nlohmann::json(nullptr)},
      {"publishedAt", s.publishedAt}, {"checkedAt", s.checkedAt},
      {"payload", s.payload},
  };
  if (!s.error.empty()) map["error"] = s.error;
  return map;
}

UpdateState placeholderUpdateState(const std::string& current, const std::string& defaultDownloadUrl) {
  UpdateState state;
  state.success = true;
  state.current = current;
  state.downloadUrl = defaultDownloadUrl;
  return state;
}

UpdateState buildUpdateState(const std::expected<UpdateManifest, std::string>& manifest,
                             const UpdateStateInputs& in) {
  UpdateState state;
  state.success = manifest.has_value();
  // Filled in before the manifest is looked at, so a failed check still carries the running
  // version, a download page and the time.
  state.current = in.current;
  state.downloadUrl = in.defaultDownloadUrl;
  state.checkedAt = in.checkedAt;
  if (!manifest) {
    state.error = manifest.error();
    return state;
  }
  const UpdateManifest& m = *manifest;
  bool mandatory = m.mandatory;
  // With 1.0.9 running and 1.0.10 as the minimum, 9 is below 10, so the update becomes mandatory
  // even if the manifest does not say so.
  if (!m.minSupported.empty() && compareVersions(in.current, m.minSupported) < 0) mandatory = true;

  state.latest = m.version;
  state.publishedAt = m.publishedAt;
  state.notes = m.notes;
  state.installerUrl = m.installerUrl;
  state.sha256 = m.sha256;
  state.size = m.size;
  state.payload = m.payload;
  if (!m.downloadUrl.empty()) state.downloadUrl = m.downloadUrl;

  // A manifest lacking one of these three can still announce an update, but verified stays false
  // and downloadUpdate then refuses it.
  if (!m.installerUrl.empty() && !m.sha256.empty() && !m.sig.empty()) {
    const auto verified = verifyUpdateSignature(in.publicKey, m.version, m.sha256, m.installerUrl, m.sig);
    if (!verified) {
      state.error = "update rejected: " + verified.error();
      // Leaves hasUpdate and verified false, so nothing is offered or downloaded; success stays
      // true because the manifest itself was read.
      return state;
    }
    if (equalsIgnoringCase(m.payload, "run")) {
      state.verified = true;
    } else {
      fileLogger().Warning("self-update disabled: unsupported payload " + nlohmann::json(m.payload).dump() + " (v" +
                           m.version + ")");
    }
  }
  state.hasUpdate = isNewerVersion(in.current, m.version);
  state.canSelfUpdate = in.canSelfUpdate;
  // Both sides are trimmed, so a stored "1.0.4" also matches a manifest that says "v1.0.4".
  const bool skippedMatch = !in.skipVersion.empty() && trimVersion(in.skipVersion) == trimVersion(m.version);
  state.mandatory = mandatory;
  // A mandatory update overrides the user's skip.
  state.skipped = skippedMatch && !mandatory && state.hasUpdate;
  return state;
}

}  // namespace mathloom
