#pragma once
// SHA-256 of a downloaded installer, computed while it arrives and again
// right before it runs. OpenSSL's implementation uses the processor's SHA
// instructions where it has them; libsodium's portable one took more of a
// download's time than receiving and writing the bytes together.

#include <memory>
#include <string>
#include <string_view>

namespace mathloom {

class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  void update(std::string_view bytes);
  // The digest in lower-case hex; the hasher is spent afterwards.
  std::string hexDigest();

 private:
  struct Context;
  std::unique_ptr<Context> context_;
};

}  // namespace mathloom
