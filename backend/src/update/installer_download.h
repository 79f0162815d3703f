#pragma once
// Downloading a release's installer: streamed to a private part file while
// its SHA-256 is computed, kept only when the digest matches.

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <stop_token>
#include <string>

namespace mathloom {

namespace fs = std::filesystem;

struct DownloadProgress {
  std::uint64_t received = 0;
  std::int64_t total = -1;  // the declared length, -1 when the server declares none
  int percent = 0;          // 0 when the total is unknown
};

struct InstallerFetch {
  std::string url;
  std::string sha256;          // hexadecimal, compared without regard to case
  std::string version;         // trimmed; names the file
  std::int64_t size = 0;       // the manifest's size; a longer body fails, 0: unknown
  std::string runningVersion;  // for the User-Agent
  fs::path folder;             // the download folder (made 0700)
  std::chrono::milliseconds progressInterval{120};
  std::function<void(const DownloadProgress&)> onProgress = {};
};

// "MathloomSetup-<version>.run".
std::string installerFileName(const std::string& version);

// The download folder: the cache folder's "updates".
fs::path updateDownloadDir();

// Downloads into "<name>.part" (mode 0600), checks the digest, makes the
// file 0700 and renames it to its final name, then removes every other
// installer and part file of the folder. Answers the installer's path. On
// any failure (transport, cancellation, "installer http N", a body longer
// than the size, "checksum mismatch") no part file remains, and an earlier
// installer of the same name stays as it was.
std::expected<fs::path, std::string> fetchInstaller(const InstallerFetch& fetch, std::stop_token cancel);

// Deletes the files of `folder` ending in ".run" or ".part", except `keep`.
void cleanupDownloadedInstallers(const fs::path& folder, const std::string& keep);

// The SHA-256 of a file as lower-case hexadecimal.
std::expected<std::string, std::string> fileSha256(const fs::path& path);

// Whether two hexadecimal digests are equal without regard to case.
bool sameDigest(std::string_view a, std::string_view b);

}  // namespace mathloom
