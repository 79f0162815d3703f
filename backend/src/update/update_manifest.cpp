/*
 * Turns a manifest's location into a checked UpdateManifest. A file address is decoded to a path
 * and read from disk, another location is fetched over HTTP, and both texts go through the same
 * parser under the same byte limit. The parser checks the JSON type of each member it reads and
 * stops at the first error; absent members keep their defaults, except that a version is required.
 * The digest and the signature are only copied as text here, so checking them is left to the
 * caller.
 */
#include "update/update_manifest.h"

#include <chrono>
#include <fstream>

#include "core/json_reader.h"
#include "net/http_client.h"
#include "update/version_rules.h"

namespace mathloom {

namespace {

using nlohmann::json;

// A text under "size" gives: manifest: "size" must be an integer, not string.
std::string typeError(std::string_view key, std::string_view expected, const json& value) {
  return "manifest: \"" + std::string(key) + "\" must be " + std::string(expected) + ", not " + value.type_name();
}

// Null counts as absent, as for any optional member.
std::expected<void, std::string> readText(const json& doc, std::string_view key, std::string& out) {
  // An absent member leaves out untouched and counts as success, so the struct's default stays.
  const auto it = doc.find(key);
  if (it == doc.end() || it->is_null()) return {};
  if (!it->is_string()) return std::unexpected(typeError(key, "a string", *it));
  out = it->get<std::string>();
  return {};
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::expected<std::string, std::string> readLocalManifest(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::unexpected("open " + path + ": cannot read the file");
  // The buffer is the limit: a longer file is cut there, as a long HTTP body is in fetchManifest.
  std::string text(kManifestByteLimit, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A file shorter than the buffer sets the end and fail flags but not bad, so it passes here, and
  // gcount gives its real length.
  if (in.bad()) return std::unexpected("read " + path + ": cannot read the file");
  text.resize(static_cast<std::size_t>(in.gcount()));
  return text;
}

std::expected<std::string, std::string> fetchManifest(const std::string& url, const std::string& runningVersion) {
  std::string text;
  net::HttpRequest request{.url = url};
  request.headers = {{"Accept", "application/json"},
                     {"Cache-Control", "no-cache"},
                     {"User-Agent", "Mathloom/" + runningVersion}};
  request.timeout = std::chrono::seconds(6);
  request.followRedirects = true;
  // Keeps the first bytes and lets the rest of the transfer pass, so that an
  // over-long text fails to parse rather than as a transport error.
  request.onBody = [&text](std::string_view chunk) {
    // With room for 10 more bytes and a chunk of 16, the first 10 are kept. The size test comes
    // first so that the subtraction is not reached with a full text.
    if (text.size() < kManifestByteLimit) text.append(chunk.substr(0, kManifestByteLimit - text.size()));
    return true;
  };
  auto response = net::httpRequest(request);
  if (!response) return std::unexpected(response.error().message);
  if (response->status != 200) return std::unexpected("manifest http " + std::to_string(response->status));
  return text;
}

}  // namespace

std::expected<UpdateManifest, std::string> parseUpdateManifest(std::string_view text) {
  auto parsed = parseJson(text);
  if (!parsed) return std::unexpected(parsed.error());
  const json& doc = *parsed;
  if (!doc.is_object()) return std::unexpected("manifest: expected an object, not " + std::string(doc.type_name()));

  UpdateManifest m;
  for (auto [key, field] : {std::pair{"channel", &m.channel}, {"version", &m.version}, {"publishedAt", &m.publishedAt},
                            {"minSupported", &m.minSupported}, {"downloadUrl", &m.downloadUrl},
                            {"installerUrl", &m.installerUrl}, {"sha256", &m.sha256}, {"sig", &m.sig},
                            {"payload", &m.payload}}) {
    if (auto ok = readText(doc, key, *field); !ok) return std::unexpected(ok.error());
  }
  if (const auto it = doc.find("mandatory"); it != doc.end() && !it->is_null()) {
    if (!it->is_boolean()) return std::unexpected(typeError("mandatory", "a boolean", *it));
    m.mandatory = it->get<bool>();
  }
  if (const auto it = doc.find("size"); it != doc.end() && !it->is_null()) {
    if (!it->is_number_integer()) return std::unexpected(typeError("size", "an integer", *it));
    // The JSON library holds non-negative integers as unsigned, and reading one above INT64_MAX as
    // signed would wrap: 9223372036854775808 would turn negative.
    if (it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
      return std::unexpected(std::string("manifest: \"size\" is out of range"));
    m.size = it->get<std::int64_t>();
  }
  if (const auto it = doc.find("notes"); it != doc.end() && !it->is_null()) {
    if (!it->is_array()) return std::unexpected(typeError("notes", "an array of strings", *it));
    std::vector<std::string> notes;
    for (const auto& line : *it) {
      if (!line.is_string()) return std::unexpected(typeError("notes", "an array of strings", line));
      notes.push_back(line.get<std::string>());
    }
    m.notes = std::move(notes);
  }
  // An absent, null or blank version ends here with the same message, since readText leaves the
  // field empty for the first two.
  if (trimWhiteSpace(m.version).empty()) return std::unexpected(std::string("manifest missing version"));
  // The version names the installer's file, so it may hold no path characters.
  if (!isFileNameSafeVersion(trimVersion(m.version))) return std::unexpected(std::string("manifest invalid version"));
  return m;
}

std::expected<std::string, std::string> filePathFromUri(std::string_view uri) {
  constexpr std::string_view scheme = "file://";
  if (!uri.starts_with(scheme)) return std::unexpected("not a file address: " + std::string(uri));
  std::string_view rest = uri.substr(scheme.size());
  // Nine of the ten matched characters go; the slash stays as the start of the absolute path.
  if (rest.starts_with("localhost/")) rest.remove_prefix(9);
  if (!rest.starts_with('/')) return std::unexpected("file address without an absolute path: " + std::string(uri));
  std::string path;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] == '%') {
      // Both digits must lie within the text, so an address ending in "%4" is refused, while "%41"
      // at the very end is still decoded.
      const int hi = i + 2 < rest.size() ? hexValue(rest[i + 1]) : -1;
      const int lo = i + 2 < rest.size() ? hexValue(rest[i + 2]) : -1;
      if (hi < 0 || lo < 0) return std::unexpected("bad percent escape in file address: " + std::string(uri));
      const char c = static_cast<char>(hi * 16 + lo);
      // A zero byte would end the path early in system calls that take C strings.
      if (c == '\0') return std::unexpected("bad percent escape in file address: " + std::string(uri));
      path += c;
      // Skips the two digits; the loop's own step passes the percent sign.
      i += 2;
    } else if (rest[i] == '?' || rest[i] == '#') {
      // Only a literal mark ends the path. An escaped one, such as "%3F", was decoded above and
      // stays part of the file name.
      break;
    } else {
      path += rest[i];
    }
  }
  return path;
}

std::expected<UpdateManifest, std::string> readUpdateManifest(const std::string& location,
                                                              const std::string& runningVersion) {
  std::expected<std::string, std::string> text;
  // The prefix is matched in lower case only; a location written differently goes to the HTTP
  // client.
  if (location.starts_with("file://")) {
    const auto path = filePathFromUri(location);
    if (!path) return std::unexpected(path.error());
    text = readLocalManifest(*path);
  } else {
    text = fetchManifest(location, runningVersion);
  }
  if (!text) return std::unexpected(text.error());
  return parseUpdateManifest(*text);
}

}  // namespace mathloom
