/*
 * Checks Ed25519 verification and the release signature built on it. Hex vectors become raw bytes,
 * are encoded as Base64 and go through verifyEd25519, first intact and then with one bit changed.
 * The release test signs a version, digest and address with a fixed key and then varies one part
 * at a time. The last test pins the error text for malformed keys and signatures.
 */
#include "update/update_signature.h"

#include <gtest/gtest.h>

#include "update_test_support.h"

namespace mathloom {
namespace {

using testing::TestSigningKey;
using testing::toBase64;

// Two hex digits make one byte, so "af82" gives 0xaf and 0x82. A trailing odd digit is dropped.
std::string fromHex(std::string_view hex) {
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  return out;
}

// The index wraps, so 63 on a 32-byte key changes byte 31. `bytes` must not be empty, or the
// remainder would divide by zero.
std::string flipped(std::string bytes, std::size_t at) {
  bytes[at % bytes.size()] = static_cast<char>(bytes[at % bytes.size()] ^ 0x01);
  return bytes;
}

// RFC 8032, section 7.1, tests 1 to 3.
struct Vector {
  const char* publicKey;
  const char* message;
  const char* signature;
};
const Vector kRfc8032[] = {
    {"d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a", "",
     "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701cf9b46bd25bf5f0595bbe24655141438e7a100b"},
    {"3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c", "72",
     "92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da085ac1e43e15996e458f3613d0f11d8c387b2eaeb4302aeeb00d291612bb0c00"},
    {"fc51cd8e6218a1a38da47ed00230f0580816ed13ba3303ac5deb911548908025", "af82",
     "6291d657deec24024827e69c3abe01a30ce548a284743a445e3680d7db5ac3ac18ff9b538d16f290ae67f760984dc6594a7c15e9716ed28dc027beceea1ec40a"},
};

TEST(UpdateSignature, AcceptsTheRfc8032VectorsAndNoFlippedByte) {
  for (const auto& v : kRfc8032) {
    const std::string key = fromHex(v.publicKey), message = fromHex(v.message), sig = fromHex(v.signature);
    EXPECT_TRUE(verifyEd25519(toBase64(key), message, toBase64(sig))) << v.publicKey;
    for (std::size_t at : {0u, 17u, 31u, 63u}) {
      EXPECT_EQ(verifyEd25519(toBase64(key), message, toBase64(flipped(sig, at))).error(), "update signature mismatch");
      // The error text is left open here: a changed key has to fail, whatever reason is given.
      EXPECT_FALSE(verifyEd25519(toBase64(flipped(key, at)), message, toBase64(sig))) << "key byte " << at;
    }
    EXPECT_EQ(verifyEd25519(toBase64(key), message + "x", toBase64(sig)).error(), "update signature mismatch");
    // The first vector signs an empty message, which has no byte to flip.
    if (!message.empty()) {
      EXPECT_EQ(verifyEd25519(toBase64(key), flipped(message, 0), toBase64(sig)).error(), "update signature mismatch");
    }
  }
}

TEST(UpdateSignature, SignsVersionLowerCaseDigestAndAddressAsWritten) {
  const TestSigningKey key;
  const std::string url = "https://example.org/MathloomSetup-1.0.3.run";
  const std::string digest = std::string(64, 'a');
  const std::string sig = key.signRelease("1.0.3", digest, url);
  EXPECT_EQ(updateSignedMessage("1.0.3", "ABCdef", url), "1.0.3|abcdef|" + url);
  // The signature covers the lower-case digest, yet the upper-case spelling verifies because case
  // is folded first. The version gets no such treatment: "v1.0.3" fails below.
  EXPECT_TRUE(verifyUpdateSignature(key.publicBase64(), "1.0.3", std::string(64, 'A'), url, sig));
  EXPECT_FALSE(verifyUpdateSignature(key.publicBase64(), "v1.0.3", digest, url, sig));
  EXPECT_FALSE(verifyUpdateSignature(key.publicBase64(), "1.0.3", digest, url + "?x", sig));
  EXPECT_FALSE(verifyUpdateSignature(TestSigningKey(9).publicBase64(), "1.0.3", digest, url, sig));
}

TEST(UpdateSignature, NamesWhatIsWrongWithKeyOrSignature) {
  const TestSigningKey key;
  const std::string sig = key.sign("m");
  // A 64-byte signature takes 88 Base64 characters, the last two being padding. Cutting those
  // leaves 86, so the incomplete group starts at offset 84. Valid Base64 of the wrong length, such
  // as "short", counts as a mismatch.
  const struct { std::string publicKey, signature, error; } cases[] = {
      {"", sig, "invalid update public key"},
      {"AAAA", sig, "invalid update public key"},
      {"not base64 at all!!", sig, "invalid update public key"},
      {key.publicBase64(), "@@@@", "illegal base64 data at input byte 0"},
      {key.publicBase64(), sig.substr(0, sig.size() - 2), "illegal base64 data at input byte 84"},
      {key.publicBase64(), toBase64("short"), "update signature mismatch"},
  };
  for (const auto& c : cases) {
    const auto result = verifyEd25519(c.publicKey, "m", c.signature);
    ASSERT_FALSE(result) << c.publicKey << " / " << c.signature;
    EXPECT_EQ(result.error(), c.error) << c.publicKey << " / " << c.signature;
  }
  EXPECT_TRUE(verifyEd25519(key.publicBase64(), "m", sig));
}

}  // namespace
}  // namespace mathloom
