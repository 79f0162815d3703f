#include "report/scrub.h"

#include <algorithm>
#include <array>
#include <functional>

namespace mathloom {

namespace {

// Hand-written scanners rather than std::regex: libstdc++'s regex recurses
// per character and can exhaust the stack on long log tails.

bool isAsciiWord(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
bool isAsciiLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Characters a path or an address runs over; `stop` adds one more stopper.
bool isRunChar(unsigned char c, char stop) {
  return !isSpace(c) && c != '"' && c != '\'' && c != '<' && c != '>' && c != static_cast<unsigned char>(stop);
}

std::size_t runEnd(std::string_view text, std::size_t i, char stop) {
  while (i < text.size() && isRunChar(static_cast<unsigned char>(text[i]), stop)) ++i;
  return i;
}

// A matcher looks for a match starting exactly at `i`; it answers the end of
// the match and the replacement, or npos when none starts there. A matcher
// that learned that no match can start before some later position says so
// in `resume`, which keeps long runs of letters linear.
struct Match {
  std::size_t end = std::string_view::npos;
  std::string replacement = {};
  std::size_t resume = 0;
};
using Matcher = std::function<Match(std::string_view, std::size_t)>;

std::string replaceAll(std::string_view text, const Matcher& match) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    Match m = match(text, i);
    if (m.end == std::string_view::npos) {
      const std::size_t next = std::max(i + 1, m.resume);
      out.append(text.substr(i, next - i));
      i = next;
      continue;
    }
    out += m.replacement;
    i = m.end;
  }
  return out;
}

Match windowsPath(std::string_view t, std::size_t i) {
  if (i + 2 < t.size() && isAsciiLetter(t[i]) && t[i + 1] == ':' && t[i + 2] == '\\')
    return {runEnd(t, i + 3, '|'), "<path>"};
  return {};
}

Match unixPath(std::string_view t, std::size_t i) {
  static constexpr std::array<std::string_view, 8> kRoots = {"/Users/", "/home/", "/var/",   "/tmp/",
                                                             "/root/",  "/run/user/", "/media/", "/mnt/"};
  if (t[i] != '/') return {};
  for (std::string_view root : kRoots)
    if (t.substr(i, root.size()) == root) return {runEnd(t, i + root.size(), '|'), "<path>"};
  return {};
}

bool isNameChar(unsigned char c) { return isAsciiWord(c) || c == '-' || c == '.' || c == ' ' || c >= 0x80; }

// The longest run of name characters ending in ".mathloom" (at least one
// character before it). Every character of ".mathloom" is a name character,
// so the match lies inside the run that starts here.
Match noteFileName(std::string_view t, std::size_t i) {
  static constexpr std::string_view kSuffix = ".mathloom";
  if (!isNameChar(t[i])) return {};
  std::size_t end = i;
  while (end < t.size() && isNameChar(t[end])) ++end;
  for (std::size_t k = end; k >= i + 1 + kSuffix.size(); --k) {
    if (t.substr(k - kSuffix.size(), kSuffix.size()) == kSuffix) return {k, "<file>"};
  }
  return {.resume = end};  // a later start in this run has fewer choices
}

bool isLocalChar(unsigned char c) { return isAsciiWord(c) || c == '.' || c == '+' || c == '-'; }
bool isLabelChar(unsigned char c) { return isAsciiWord(c) || c == '-'; }
bool isDomainTailChar(unsigned char c) { return isAsciiWord(c) || c == '.'; }

Match email(std::string_view t, std::size_t i) {
  std::size_t at = i;
  while (at < t.size() && isLocalChar(t[at])) ++at;
  // A later start in the same run reaches the same "@" and fails alike.
  const Match none{.resume = at};
  if (at == i || at >= t.size() || t[at] != '@') return none;
  std::size_t j = at + 1;
  while (j < t.size() && isLabelChar(t[j])) ++j;
  if (j == at + 1 || j >= t.size() || t[j] != '.') return none;
  std::size_t end = j + 1;
  while (end < t.size() && isDomainTailChar(t[end])) ++end;
  if (end == j + 1) return none;
  return {end, "<email>"};
}

// Everything from the first "?" or "#" on: queries and fragments carry
// codes and tokens.
Match urlQuery(std::string_view t, std::size_t i) {
  std::size_t rest;
  if (t.substr(i, 7) == "http://") rest = i + 7;
  else if (t.substr(i, 8) == "https://") rest = i + 8;
  else return {};
  std::size_t q = rest;
  while (q < t.size() && isRunChar(static_cast<unsigned char>(t[q]), '?') && t[q] != '#') ++q;
  if (q == rest || q >= t.size() || (t[q] != '?' && t[q] != '#')) return {};
  return {runEnd(t, q + 1, '\0'), std::string(t.substr(i, q - i))};
}

bool startsWithNoCase(std::string_view t, std::size_t i, std::string_view lowerPrefix) {
  if (t.size() - i < lowerPrefix.size()) return false;
  for (std::size_t k = 0; k < lowerPrefix.size(); ++k) {
    const auto c = static_cast<unsigned char>(t[i + k]);
    if (static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c) != lowerPrefix[k]) return false;
  }
  return true;
}

// A sign-in callback address carries a code or tokens anywhere in it.
Match callbackAddress(std::string_view t, std::size_t i) {
  if (!startsWithNoCase(t, i, "mathloom://")) return {};
  return {runEnd(t, i + 11, '\0'), "<callback>"};
}

bool isTokenChar(unsigned char c) {
  return isAsciiWord(c) || c == '-' || c == '.' || c == '~' || c == '+' || c == '/' || c == '=';
}

// "Bearer" (any case), spaces, then the token.
Match bearerToken(std::string_view t, std::size_t i) {
  if (!startsWithNoCase(t, i, "bearer")) return {};
  std::size_t j = i + 6;
  while (j < t.size() && t[j] == ' ') ++j;
  if (j == i + 6) return {};
  std::size_t end = j;
  while (end < t.size() && isTokenChar(t[end])) ++end;
  if (end == j) return {};
  return {end, "Bearer <token>"};
}

bool isBase64UrlChar(unsigned char c) { return isAsciiWord(c) || c == '-'; }

// A JSON Web Token: its header always begins with the encoded "{\"".
Match jwt(std::string_view t, std::size_t i) {
  if (t.substr(i, 3) != "eyJ") return {};
  std::size_t j = i + 3;
  for (int segment = 0; segment < 3; ++segment) {
    const std::size_t start = j;
    while (j < t.size() && isBase64UrlChar(t[j])) ++j;
    if (segment == 1 && j == start) return {};
    if (segment == 2) break;
    if (j >= t.size() || t[j] != '.') return {};
    ++j;
  }
  return {j, "<token>"};
}

}  // namespace

std::string scrubReportText(std::string_view text) {
  std::string out = replaceAll(text, callbackAddress);
  out = replaceAll(out, bearerToken);
  out = replaceAll(out, jwt);
  out = replaceAll(out, windowsPath);
  out = replaceAll(out, unixPath);
  out = replaceAll(out, noteFileName);
  out = replaceAll(out, email);
  return replaceAll(out, urlQuery);
}

}  // namespace mathloom
