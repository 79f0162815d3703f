#pragma once
// The release signature: Ed25519 (RFC 8032, no pre-hash, no context) over
// the text "<version>|<sha256 in lower case>|<installerUrl>", the version and
// the address exactly as the manifest writes them.

#include <expected>
#include <string>
#include <string_view>

namespace mathloom {

// The message the release tooling signs.
std::string updateSignedMessage(std::string_view version, std::string_view sha256, std::string_view installerUrl);

// Plain Ed25519 over `message`. Fails with "invalid update public key", the
// decoder's message for a signature that is not base64, or "update
// signature mismatch".
std::expected<void, std::string> verifyEd25519(std::string_view publicKeyBase64, std::string_view message,
                                               std::string_view signatureBase64);

// `publicKeyBase64`: 32 bytes in standard base64; `signatureBase64`: 64
// bytes in standard base64 with padding. Fails with "invalid update public
// key", the decoder's message, or "update signature mismatch".
std::expected<void, std::string> verifyUpdateSignature(std::string_view publicKeyBase64, std::string_view version,
                                                       std::string_view sha256, std::string_view installerUrl,
                                                       std::string_view signatureBase64);

// Standard base64 with padding, strictly: no white space, nothing after the
// padding. The error names the first offending byte's position.
std::expected<std::string, std::string> decodeBase64(std::string_view text);

}  // namespace mathloom
