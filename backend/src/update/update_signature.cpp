/*
 * Checks that a release was signed with the update key. The version, digest and installer address
 * are joined into one message, the key and signature are decoded from strict base64, and libsodium
 * verifies the detached signature over that message. Errors come back as text that
 * buildUpdateState puts into the update state.
 */
#include "update/update_signature.h"

#include <sodium.h>

#include <algorithm>
#include <cctype>

namespace mathloom {

std::string updateSignedMessage(std::string_view version, std::string_view sha256, std::string_view installerUrl) {
  // Version "1.0.4", digest "AB12" and address "u" give "1.0.4|ab12|u", so the case of the digest
  // in the manifest does not affect the signature.
  std::string digest(sha256);
  std::ranges::transform(digest, digest.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  std::string message(version);
  message += '|';
  message += digest;
  message += '|';
  message += installerUrl;
  return message;
}

std::expected<std::string, std::string> decodeBase64(std::string_view text) {
  // Repeated calls are fine: sodium_init returns 1 once the library is set up, and only a negative
  // result is a failure.
  if (sodium_init() < 0) return std::unexpected(std::string("cryptography unavailable"));
  // The position reported is where the incomplete group starts: 10 characters give 10 - 2 = 8.
  if (text.size() % 4 != 0)
    return std::unexpected("illegal base64 data at input byte " + std::to_string(text.size() - text.size() % 4));
  // Four characters hold at most three bytes, so the buffer is large enough; padding makes the
  // result shorter, hence the resize below.
  std::string out(text.size() / 4 * 3, '\0');
  std::size_t length = 0;
  const char* end = nullptr;
  const int failed = sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(),
                                       text.size(), nullptr, &length, &end, sodium_base64_VARIANT_ORIGINAL);
  // Given an end pointer, libsodium does not fail on trailing characters but stops in front of
  // them, so the end must be compared too.
  if (failed != 0 || end != text.data() + text.size()) {
    const std::size_t at = end ? static_cast<std::size_t>(end - text.data()) : 0;
    return std::unexpected("illegal base64 data at input byte " + std::to_string(at));
  }
  out.resize(length);
  return out;
}

std::expected<void, std::string> verifyUpdateSignature(std::string_view publicKeyBase64, std::string_view version,
                                                       std::string_view sha256, std::string_view installerUrl,
                                                       std::string_view signatureBase64) {
  return verifyEd25519(publicKeyBase64, updateSignedMessage(version, sha256, installerUrl), signatureBase64);
}

std::expected<void, std::string> verifyEd25519(std::string_view publicKeyBase64, std::string_view message,
                                               std::string_view signatureBase64) {
  const auto key = decodeBase64(publicKeyBase64);
  // The verify call takes no length for key or signature and reads fixed sizes, so both lengths
  // must be checked before it.
  if (!key || key->size() != crypto_sign_PUBLICKEYBYTES) return std::unexpected(std::string("invalid update public key"));
  const auto signature = decodeBase64(signatureBase64);
  if (!signature) return std::unexpected(signature.error());
  if (signature->size() != crypto_sign_BYTES) return std::unexpected(std::string("update signature mismatch"));
  const int bad = crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature->data()),
                                              reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                                              reinterpret_cast<const unsigned char*>(key->data()));
  if (bad != 0) return std::unexpected(std::string("update signature mismatch"));
  return {};
}

}  // namespace mathloom
