/*
 * Fetches an installer so that its final name appears only once the digest has matched. Each chunk
 * of the body goes to a part file and then into the running hash, so the check after the transfer
 * needs no second read of the file. The steps that follow depend on their order: finish the file,
 * compare digests, set the mode, rename, keep, clean the folder. A failure at one of them returns
 * early and leaves the deletion to the part file's destructor.
 */
#include "update/installer_download.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "kernel/folders.h"
#include "net/http_client.h"
#include "platform/files.h"
#include "platform/private_files.h"
#include "update/sha256.h"

namespace mathloom {

namespace {

constexpr std::size_t kDownloadBufferBytes = 512 * 1024;  // libcurl's largest

// The part file: deleted when this goes, unless kept.
class PartFile {
 public:
  explicit PartFile(fs::path path) : path_(std::move(path)) {}
  // Runs on each early return of fetchInstaller. The file object goes first, so the handle is
  // given up before the path is removed.
  ~PartFile() {
    file_.reset();
    if (!kept_) (void)platform::removeFile(path_);
  }

  std::expected<void, std::string> open() {
    (void)platform::removeFile(path_);
    // The creation is exclusive, so a part file left by an earlier run has to be out of the way by
    // now.
    auto file = platform::ExclusiveFile::create(path_, 0600);
    if (!file) return std::unexpected(file.error());
    file_.emplace(std::move(*file));
    return {};
  }
  // Needs a successful open() before it. The body callback can only answer true or false, so the
  // error text is stored for fetchInstaller to read once the request has ended.
  bool write(std::string_view chunk) {
    auto written = file_->write(chunk);
    if (!written) error_ = written.error();
    return written.has_value();
  }
  std::expected<void, std::string> finish() { return file_->finish(); }
  void keep() { kept_ = true; }
  const fs::path& path() const { return path_; }
  const std::string& error() const { return error_; }

 private:
  fs::path path_;
  std::optional<platform::ExclusiveFile> file_;
  bool kept_ = false;
  std::string error_;
};

}  // namespace

std::string installerFileName(const std::string& version) { return "MathloomSetup-" + version + ".run"; }

fs::path updateDownloadDir() { return cacheDir() / "updates"; }

bool sameDigest(std::string_view a, std::string_view b) {
  // The characters are taken as unsigned char because std::tolower is undefined for negative
  // values. Digests of different length are unequal.
  return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

std::expected<std::string, std::string> fileSha256(const fs::path& path) {
  Sha256 hash;
  const auto read = platform::readInChunks(path, [&hash](std::string_view chunk) { hash.update(chunk); });
  if (!read) return std::unexpected(read.error());
  return hash.hexDigest();
}

void cleanupDownloadedInstallers(const fs::path& folder, const std::string& keep) {
  for (const std::string& name : platform::listFolder(folder)) {
    if (name == keep || !(name.ends_with(".run") || name.ends_with(".part"))) continue;
    std::error_code ec;
    // symlink_status does not follow links: a real directory is spared, while a link to a
    // directory is removed as a link.
    if (fs::is_directory(fs::symlink_status(folder / name, ec))) continue;
    (void)platform::removeFile(folder / name);
  }
}

std::expected<fs::path, std::string> fetchInstaller(const InstallerFetch& fetch, std::stop_token cancel) {
  if (auto made = platform::makePrivateDir(fetch.folder); !made) return std::unexpected(made.error());
  const std::string name = installerFileName(fetch.version);
  const fs::path target = fetch.folder / name;
  // For version 1.4.0 this is "MathloomSetup-1.4.0.run.part", in the same folder as the target.
  PartFile part(fetch.folder / (name + ".part"));
  if (auto opened = part.open(); !opened) return std::unexpected(opened.error());

  Sha256 hash;
  DownloadProgress progress;
  using Clock = std::chrono::steady_clock;
  Clock::time_point lastReport = Clock::now();
  bool bodyStarted = false;

  net::HttpRequest request{.url = fetch.url};
  request.headers = {{"User-Agent", "Mathloom/" + fetch.runningVersion}};
  request.timeout = std::chrono::minutes(30);
  request.connectTimeout = std::chrono::seconds(30);
  request.followRedirects = true;
  // Large pieces: fewer calls into the file, the hash and the progress check.
  request.receiveBufferBytes = kDownloadBufferBytes;
  request.cancel = cancel;
  if (fetch.size > 0) request.maxBodyBytes = static_cast<std::size_t>(fetch.size);
  request.onProgress = [&progress](std::uint64_t, std::uint64_t total) {
    if (total > 0) progress.total = static_cast<std::int64_t>(total);
  };
  request.onBody = [&](std::string_view chunk) {
    // The report interval counts from the first chunk; otherwise a slow connection would use it up
    // and the first chunk would be reported at once.
    if (!bodyStarted) {
      bodyStarted = true;
      lastReport = Clock::now();
    }
    // Returning false ends the transfer, and the Aborted case below then answers with the stored
    // write error.
    if (!part.write(chunk)) return false;
    hash.update(chunk);
    progress.received += chunk.size();
    if (fetch.onProgress && Clock::now() - lastReport > fetch.progressInterval) {
      // Whole percent, rounded down: 50 of 120 bytes give 5000 / 120 = 41. The test for at least 1
      // keeps the unknown total of -1 from being cast to a huge unsigned number.
      progress.percent =
          progress.total >= 1 ? static_cast<int>(progress.received * 100 / static_cast<std::uint64_t>(progress.total)) : 0;
      fetch.onProgress(progress);
      lastReport = Clock::now();
    }
    return true;
  };

  const auto response = net::httpRequest(request);
  if (!response) {
    switch (response.error().kind) {
      case net::HttpError::Kind::TooLarge:
        return std::unexpected("size mismatch: the server sent more than the " + std::to_string(fetch.size) +
                               " bytes the release announces");
      case net::HttpError::Kind::Aborted:
        return std::unexpected(part.error());
      default:
        return std::unexpected(response.error().message);
    }
  }
  if (response->status != 200) return std::unexpected("installer http " + std::to_string(response->status));
  // Finishing comes before the digest check and the rename, so an error that shows up only here
  // still stops the installer from getting its final name.
  if (auto closed = part.finish(); !closed) return std::unexpected(closed.error());

  if (!sameDigest(hash.hexDigest(), fetch.sha256)) return std::unexpected(std::string("checksum mismatch"));

  // Runnable by this user alone, and only once its digest matched.
  if (auto made = platform::setFileMode(part.path(), 0700); !made) return std::unexpected(made.error());
  if (auto renamed = platform::renameFile(part.path(), target); !renamed) return std::unexpected(renamed.error());
  // Only after the rename succeeded: until then the destructor must still delete the part file.
  part.keep();
  cleanupDownloadedInstallers(fetch.folder, name);
  return target;
}

}  // namespace mathloom
