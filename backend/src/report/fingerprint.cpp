/*
 * Reduces a failure's texts to a short key under which its repeats can be found. reportFingerprint
 * trims the message, keeps its first line, joins it with kind and feature and hands the result to
 * fingerprintOf for hashing.
 */
#include "report/fingerprint.h"

#include <sodium.h>

#include <array>

namespace mathloom {

std::string fingerprintOf(std::string_view text) {
  std::array<unsigned char, crypto_hash_sha256_BYTES> digest{};
  crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char*>(text.data()), text.size());
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < 8; ++i) {
    // The high half comes first: a byte of 0x3A gives "3", then "a".
    out.push_back(kHex[digest[i] >> 4]);
    out.push_back(kHex[digest[i] & 0xF]);
  }
  return out;
}

std::string_view trimSpace(std::string_view text) {
  static constexpr std::string_view kSpace = " \t\n\v\f\r";
  const auto first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

std::string reportFingerprint(std::string_view kind, std::string_view feature, std::string_view message) {
  std::string_view firstLine = trimSpace(message);
  // Trimming first keeps a leading blank line from becoming the key. Without a newline, find gives
  // npos and substr keeps the whole text.
  firstLine = firstLine.substr(0, firstLine.find('\n'));
  std::string joined;
  joined.reserve(kind.size() + feature.size() + firstLine.size() + 2);
  joined.append(kind).append("|").append(feature).append("|").append(firstLine);
  return fingerprintOf(joined);
}

}  // namespace mathloom
