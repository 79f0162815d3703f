#pragma once
// The update state handed to the interface: what the last check found.

#include <cstdint>
#include <expected>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "update/update_manifest.h"

namespace mathloom {

struct UpdateState {
  bool success = false;
  std::string current;
  std::string latest;
  bool hasUpdate = false;
  bool mandatory = false;
  bool skipped = false;
  bool verified = false;
  bool canSelfUpdate = false;
  std::string installerUrl;
  std::string sha256;
  std::int64_t size = 0;
  std::string downloadUrl;
  std::optional<std::vector<std::string>> notes = std::vector<std::string>{};  // none: the manifest had none
  std::string publishedAt;
  std::string checkedAt;
  std::string error;  // omitted from the map when empty
  std::string payload;
};

// The answer map: exactly the record's keys ("error" only when set).
nlohmann::json updateStateToJson(const UpdateState& state);

// What the state is built against besides the manifest.
struct UpdateStateInputs {
  std::string current;          // the running version
  std::string publicKey;        // base64
  std::string defaultDownloadUrl;
  std::string skipVersion;      // the preference
  bool canSelfUpdate = false;
  std::string checkedAt;        // now, local RFC 3339
};

// The state before any check: success, the running version, no notes, the
// default download page, everything else empty.
UpdateState placeholderUpdateState(const std::string& current, const std::string& defaultDownloadUrl);

// Condenses a manifest (or the reason none could be read) into a state:
// the signature, the version policy, the mandatory rule and the skip.
UpdateState buildUpdateState(const std::expected<UpdateManifest, std::string>& manifest,
                             const UpdateStateInputs& inputs);

}  // namespace mathloom
