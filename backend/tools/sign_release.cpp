// The release signing tool: makes an Ed25519 key pair and signs a release
// the way the application verifies it ("<version>|<sha256>|<installerUrl>").
//
//   sign_release keygen <secret-key-file>          prints the public key (base64)
//   sign_release public <secret-key-file>          prints the public key again
//   sign_release sign <secret-key-file> <version> <sha256> <installerUrl>
//                                                  prints the signature (base64)
//
// The secret key file holds the 32-byte seed in base64 and is created with
// mode 0600. Real keys live with whoever publishes releases, never in the
// repository.

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "update/update_signature.h"

namespace {

std::string base64(const unsigned char* bytes, std::size_t n) {
  std::string out(sodium_base64_encoded_len(n, sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), bytes, n, sodium_base64_VARIANT_ORIGINAL);
  out.pop_back();
  return out;
}

bool loadKeys(const char* path, unsigned char* publicKey, unsigned char* secretKey) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  std::string seedText = text.str();
  while (!seedText.empty() && (seedText.back() == '\n' || seedText.back() == '\r' || seedText.back() == ' '))
    seedText.pop_back();
  const auto seed = mathloom::decodeBase64(seedText);
  if (!seed || seed->size() != crypto_sign_SEEDBYTES) {
    std::cerr << "sign_release: " << path << " does not hold a base64 Ed25519 seed\n";
    return false;
  }
  crypto_sign_seed_keypair(publicKey, secretKey, reinterpret_cast<const unsigned char*>(seed->data()));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (sodium_init() < 0) return 2;
  const std::string command = argc > 1 ? argv[1] : "";
  unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
  unsigned char secretKey[crypto_sign_SECRETKEYBYTES];

  if (command == "keygen" && argc == 3) {
    unsigned char seed[crypto_sign_SEEDBYTES];
    randombytes_buf(seed, sizeof seed);
    const std::string text = base64(seed, sizeof seed) + "\n";
    const int fd = ::open(argv[2], O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
      std::cerr << "sign_release: cannot create " << argv[2] << " (it must not exist yet)\n";
      return 1;
    }
    ::close(fd);
    crypto_sign_seed_keypair(publicKey, secretKey, seed);
    sodium_memzero(seed, sizeof seed);
    std::cout << base64(publicKey, sizeof publicKey) << "\n";
    return 0;
  }
  if (command == "public" && argc == 3) {
    if (!loadKeys(argv[2], publicKey, secretKey)) return 1;
    std::cout << base64(publicKey, sizeof publicKey) << "\n";
    return 0;
  }
  if (command == "sign" && argc == 6) {
    if (!loadKeys(argv[2], publicKey, secretKey)) return 1;
    const std::string message = mathloom::updateSignedMessage(argv[3], argv[4], argv[5]);
    unsigned char sig[crypto_sign_BYTES];
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(message.data()), message.size(), secretKey);
    sodium_memzero(secretKey, sizeof secretKey);
    std::cout << base64(sig, sizeof sig) << "\n";
    return 0;
  }
  std::cerr << "usage: sign_release keygen <key-file> | public <key-file> | sign <key-file> <version> <sha256> <url>\n";
  return 2;
}
