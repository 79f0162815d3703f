// Update manifests (a file or an HTTP answer): the reader, then everything
// the app builds from an accepted manifest, up to the answer the page gets.
// There is no writer; the release tooling writes manifests.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz_support.h"
#include "kernel/operation_table.h"
#include "update/installer_download.h"
#include "update/update_manifest.h"
#include "update/update_state.h"
#include "update/version_rules.h"

using namespace mathloom;

namespace {

// The tests' signing key (32 bytes of 7); seeds/update_manifest/signed.json
// carries a signature made with it, so mutations reach the verified path.
constexpr const char* kTestPublicKey = "6kpsY+KcUgq+9VB7Ey7F+ZVHdq6+vnuSQh7qaRRG0iw=";

}  // namespace

// Building a state may log (an unsupported payload); the log goes to a
// scratch folder, never to the real data folder.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::useScratchFolders();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  fuzz::requireReadersAgree(text);
  const auto manifest = parseUpdateManifest(text);
  if (!manifest) return 0;
  fuzz::require(parseJson(text).has_value(), "a manifest was accepted that the JSON reader refuses");
  const std::string file = installerFileName(trimVersion(manifest->version));
  fuzz::require(file.find('/') == std::string::npos && file.find('\0') == std::string::npos,
                "an accepted version makes an installer name with a path in it");

  const UpdateState state = buildUpdateState(manifest, {.current = "1.0.2",
                                                        .publicKey = kTestPublicKey,
                                                        .defaultDownloadUrl = "https://example.invalid/download.html",
                                                        .skipVersion = "1.0.3",
                                                        .canSelfUpdate = true,
                                                        .checkedAt = "2026-01-01T00:00:00Z"});
  fuzz::require(!state.verified || state.error.empty(), "a rejected release counts as verified");
  fuzz::require(parseJson(answerText(updateStateToJson(state))).has_value(), "the update state does not read back");
  return 0;
}
