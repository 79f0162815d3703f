// Download throughput of a 50 MB installer from a host on 127.0.0.1: the
// application's streaming download (written to disk, hashed, verified,
// renamed) beside the curl program fetching the same file to disk in the
// same run. Prints the medians and their ratio (target: at least 0.8).

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../tests/update/update_test_support.h"
#include "update/installer_download.h"

namespace fs = std::filesystem;
using namespace mathloom;

namespace {

constexpr std::size_t kBytes = 50 * 1024 * 1024;
constexpr int kRuns = 5;

// A failed run ends the whole benchmark, so no failure's time can enter a median.
double seconds(const std::function<bool()>& body) {
  const auto start = std::chrono::steady_clock::now();
  if (!body()) {
    std::fprintf(stderr, "bench_update_download: a run failed\n");
    std::exit(1);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Takes a copy, so sorting leaves the caller's run order alone. With five values index 2 is the
// middle one; the list must not be empty.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main() {
  char pattern[] = "/tmp/mathloom-bench-XXXXXX";
  const fs::path root = ::mkdtemp(pattern);
  std::string body(kBytes, '\0');
  // A fixed pattern, the same in every run: each byte is bits 13 to 20 of the product, so byte 0
  // is 0 and byte 1 is 324027 mod 256 = 187.
  for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>((i * 2654435761u) >> 13);
  const std::string digest = testing::sha256Hex(body);
  testing::ReleaseHost host;
  host.serve("/MathloomSetup-9.9.9.run", {.body = body});
  const std::string url = host.url("/MathloomSetup-9.9.9.run");

  std::vector<double> ours, theirs;
  // The two downloads alternate, so a change in machine load during the benchmark tends to touch
  // both sides.
  for (int run = 0; run < kRuns; ++run) {
    ours.push_back(seconds([&] {
      InstallerFetch fetch{.url = url, .sha256 = digest, .version = "9.9.9", .size = static_cast<std::int64_t>(kBytes),
                           .runningVersion = "bench", .folder = root / "ours"};
      fetch.onProgress = [](const DownloadProgress&) {};
      return fetchInstaller(fetch, {}).has_value();
    }));
    // This time includes starting the curl process and waiting for it to end.
    theirs.push_back(seconds([&] {
      const std::string out = (root / "curl.run").string();
      const pid_t child = ::fork();
      if (child == 0) {
        ::execlp("curl", "curl", "-s", "-f", "-o", out.c_str(), url.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
      }
      int status = 0;
      ::waitpid(child, &status, 0);
      // If curl cannot be started the child exits with 127, which counts as a failed run.
      return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }));
  }
  const double mb = static_cast<double>(kBytes) / (1024.0 * 1024.0);
  // A median of 0.1 s gives 50 / 0.1 = 500 MB/s.
  const double oursRate = mb / median(ours);
  const double curlRate = mb / median(theirs);
  double load[3] = {0, 0, 0};
  (void)::getloadavg(load, 3);
  std::printf("update download of 50 MB from 127.0.0.1 (median of %d): Mathloom %.0f MB/s, curl %.0f MB/s, ratio %.2f"
              " (load average %.2f %.2f %.2f)\n",
              kRuns, oursRate, curlRate, oursRate / curlRate, load[0], load[1], load[2]);
  fs::remove_all(root);
  return 0;
}
