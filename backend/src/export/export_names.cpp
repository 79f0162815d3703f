/*
 * Works out export file names by plain string handling, without touching the disk. Both naming
 * functions compare endings without regard to case, so an extension already present is kept as
 * typed.
 */
#include "export/export_names.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace mathloom {
namespace {

bool endsWithNoCase(std::string_view text, std::string_view suffix) {
  if (suffix.size() > text.size()) return false;
  return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); });
}

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n\v\f");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n\v\f") - first + 1);
}

}  // namespace

bool isBlank(const std::string& text) { return trimmed(text).empty(); }

std::string withPatternExtension(const std::string& chosen, const std::string& pattern) {
  std::string_view extension = pattern;
  if (extension.starts_with('*')) extension.remove_prefix(1);
  // The leading "*" is already gone here, so "*.*" has become ".*" and its remaining star stops
  // the append. With "*.pdf", "a" becomes "a.pdf" and "a.PDF" stays.
  if (extension.empty() || extension.find('*') != std::string_view::npos || endsWithNoCase(chosen, extension)) return chosen;
  return chosen + std::string(extension);
}

std::string exportFileName(const std::string& name) {
  // Trimming comes first, so line breaks at the ends vanish instead of turning into "-". Bytes
  // from 0x80 up pass unchanged, which keeps UTF-8 letters whole: " a/b " becomes "a-b.html".
  std::string cleaned = trimmed(name);
  for (char& c : cleaned) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f || std::string_view("\"*/:<>?\\|").find(c) != std::string_view::npos) c = '-';
  }
  if (cleaned.empty()) cleaned = "note";
  if (!endsWithNoCase(cleaned, ".html")) cleaned += ".html";
  return cleaned;
}

}  // namespace mathloom
