/*
 * Supplies the cryptographic and network side of the update tests. A test signs a manifest with
 * TestSigningKey, hands it and the installer to ReleaseHost through serve(), and points the code
 * under test at url(). The host runs one accepting thread plus one thread per connection; a mutex
 * guards the served files and the recorded request heads that those threads share with the test.
 * Destroying the host stops and joins all of them.
 */
#pragma once
// Fixtures for the update tests: a signing key made from a fixed seed,
// signed manifests, and a release host on 127.0.0.1 that serves files with
// or without a declared length, slowly, or with an error status.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sodium.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <chrono>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "../support/fixture_http_server.h"
#include "update/update_signature.h"

namespace mathloom::testing {

// The encoded length from libsodium counts the terminating zero: 64 bytes need 89 characters here,
// and 88 are returned.
inline std::string toBase64(std::string_view bytes) {
  std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  out.pop_back();  // the terminating zero
  return out;
}

inline std::string sha256Hex(std::string_view bytes) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char b : digest) {
    // High half first, so 0xaf becomes "af". The digits are lower case, matching the form that is
    // signed.
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

// An Ed25519 key pair from a seed byte, so that tests can also make a
// second, wrong key.
struct TestSigningKey {
  unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
  unsigned char secretKey[crypto_sign_SECRETKEYBYTES];

  explicit TestSigningKey(unsigned char seedByte = 7) {
    // sodium_init returns 1 when the library is already set up, so making a second key is fine; a
    // negative result is a real failure.
    if (sodium_init() < 0) std::abort();
    unsigned char seed[crypto_sign_SEEDBYTES];
    // The whole seed repeats one byte, so equal seed bytes give equal keys and signatures in every
    // run.
    std::fill(std::begin(seed), std::end(seed), seedByte);
    crypto_sign_seed_keypair(publicKey, secretKey, seed);
  }
  std::string publicBase64() const {
    return toBase64(std::string_view(reinterpret_cast<const char*>(publicKey), sizeof publicKey));
  }
  std::string sign(std::string_view message) const {
    unsigned char sig[crypto_sign_BYTES];
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                         secretKey);
    return toBase64(std::string_view(reinterpret_cast<const char*>(sig), sizeof sig));
  }
  // Builds the text with the same updateSignedMessage that the signature tests check, so the
  // fixture keeps no second copy of the format.
  std::string signRelease(std::string_view version, std::string_view sha256, std::string_view url) const {
    return sign(updateSignedMessage(version, sha256, url));
  }
};

// A manifest for `installer` served at `url`, signed with `key`.
inline nlohmann::json signedManifest(const TestSigningKey& key, const std::string& version, const std::string& url,
                                     const std::string& installer) {
  const std::string digest = sha256Hex(installer);
  // The signature covers version, digest and address. Changing "size", "payload" or "notes"
  // afterwards leaves it valid.
  return {{"version", version},
          {"installerUrl", url},
          {"sha256", digest},
          {"sig", key.signRelease(version, digest, url)},
          {"size", installer.size()},
          {"payload", "run"},
          {"notes", {"Faster typesetting"}}};
}

struct HostedFile {
  int status = 200;
  std::string body;
  bool declareLength = true;
  std::chrono::milliseconds chunkDelay{0};  // pause after each chunk
  // Must be above zero, since the sending loop advances by this amount.
  std::size_t chunkSize = 65536;
};

class ReleaseHost {
 public:
  ReleaseHost() {
    // The listener must be open before the thread starts, because acceptLoop polls it at once.
    listener_ = listenOnLoopback(port_);
    acceptor_ = std::thread([this] { acceptLoop(); });
  }
  ~ReleaseHost() {
    stopping_ = true;
    // The accepting thread is joined first: it is the one that appends to connections_, so the
    // vector no longer changes while the loop below walks it.
    acceptor_.join();
    for (auto& t : connections_) t.join();
    ::close(listener_);
  }

  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  void serve(const std::string& path, HostedFile file) {
    std::lock_guard lock(mu_);
    files_[path] = std::move(file);
  }
  std::vector<std::string> requestHeads() const {
    std::lock_guard lock(mu_);
    return heads_;
  }

 private:
  void acceptLoop() {
    // The 20 ms poll limit lets the loop notice stopping_ even when no client connects.
    while (!stopping_) {
      pollfd p{listener_, POLLIN, 0};
      ::poll(&p, 1, 20);
      if (!(p.revents & POLLIN)) continue;
      const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd >= 0) connections_.emplace_back([this, fd] { answer(fd); });
    }
  }

  bool sendAll(int fd, std::string_view data) {
    while (!data.empty()) {
      // send may take part of the data, hence the loop. MSG_NOSIGNAL turns a connection closed by
      // the client, as after a cancelled download, into an error instead of a SIGPIPE that would
      // end the test process.
      const ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
      if (n <= 0) return false;
      data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }

  void answer(int fd) {
    std::string head;
    char buf[4096];
    while (head.find("\r\n\r\n") == std::string::npos) {
      const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) return (void)::close(fd);
      head.append(buf, static_cast<std::size_t>(n));
    }
    // For "GET /latest.json HTTP/1.1" the path starts at 4 and runs to the next space.
    const auto start = head.find(' ') + 1;
    const std::string path = head.substr(start, head.find(' ', start) - start);
    HostedFile file{.status = 404, .body = "not here"};
    {
      // The file is copied under the lock, so a later serve() cannot alter a reply in progress.
      // The head is stored before replying, so a client that has its answer finds its request in
      // requestHeads().
      std::lock_guard lock(mu_);
      heads_.push_back(head);
      if (auto it = files_.find(path); it != files_.end()) file = it->second;
    }
    std::string reply = "HTTP/1.1 " + std::to_string(file.status) + " Fixture\r\nConnection: close\r\n";
    // Without this header the client learns the end of the body from the connection closing.
    if (file.declareLength) reply += "Content-Length: " + std::to_string(file.body.size()) + "\r\n";
    reply += "\r\n";
    if (sendAll(fd, reply)) {
      // Checking stopping_ before each chunk keeps a slow reply from holding up the destructor
      // until the whole body is sent.
      for (std::size_t at = 0; at < file.body.size() && !stopping_; at += file.chunkSize) {
        if (!sendAll(fd, std::string_view(file.body).substr(at, file.chunkSize))) break;
        if (file.chunkDelay.count() > 0) std::this_thread::sleep_for(file.chunkDelay);
      }
    }
    ::close(fd);
  }

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
  std::vector<std::thread> connections_;
  mutable std::mutex mu_;
  std::map<std::string, HostedFile> files_;
  std::vector<std::string> heads_;
};

}  // namespace mathloom::testing
