#pragma once
// The update manifest: one small JSON document naming the latest release,
// read from a file or over HTTP.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mathloom {

struct UpdateManifest {
  std::string channel;
  std::string version;
  std::string publishedAt;
  std::string minSupported;
  std::string downloadUrl;
  bool mandatory = false;
  std::optional<std::vector<std::string>> notes;  // none when the manifest has none
  std::string installerUrl;
  std::string sha256;
  std::string sig;
  std::int64_t size = 0;
  std::string payload;
};

// At most this much of a manifest is read; a longer text fails to parse.
inline constexpr std::size_t kManifestByteLimit = 65536;

// Decodes a manifest text (one leading byte-order mark is skipped). Unknown
// keys are ignored, null counts as absent, a listed key of another type
// fails the whole parse; a version that is empty after trimming fails with
// "manifest missing version"; one whose trimmed form holds anything but
// letters, digits, ".", "+" and "-" fails with "manifest invalid version".
std::expected<UpdateManifest, std::string> parseUpdateManifest(std::string_view text);

// The absolute path a "file://" address names (percent-decoded), or an error.
std::expected<std::string, std::string> filePathFromUri(std::string_view uri);

// Reads and decodes the manifest at `location`: a "file://" address, or an
// http(s) address fetched with a 6 s limit for the whole exchange.
std::expected<UpdateManifest, std::string> readUpdateManifest(const std::string& location,
                                                              const std::string& runningVersion);

}  // namespace mathloom
