// The library card's preview: the HTML of a note's first blocks. It lives in
// the index, which every library operation reads whole, so it holds no image
// data and never grows beyond a few kilobytes whatever the note holds.

#include <algorithm>
#include <cctype>

#include "core/utf8.h"
#include "store/document.h"

namespace mathloom {
namespace {

using Json = nlohmann::json;

constexpr std::size_t kPreviewBytes = 1500;     // blocks are added until the preview passes this
constexpr std::size_t kPreviewMaxBytes = 4096;  // and a preview never exceeds this
constexpr int kPreviewBlocks = 4;

bool startsImageTag(std::string_view html, std::size_t at) {
  if (html.size() < at + 5 || html[at] != '<') return false;
  for (std::size_t k = 0; k < 3; ++k)
    if (std::tolower(static_cast<unsigned char>(html[at + 1 + k])) != "img"[k]) return false;
  const char after = html[at + 4];
  return after == '>' || after == '/' || after == ' ' || after == '\t' || after == '\n' || after == '\r' ||
         after == '\f';
}

// Where the tag that opens at `at` ends (past its '>'), quoted attribute
// values skipped; the text's end when it never closes.
std::size_t tagEnd(std::string_view html, std::size_t at) {
  char quote = 0;
  for (std::size_t i = at + 1; i < html.size(); ++i) {
    const char c = html[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return i + 1;
    }
  }
  return html.size();
}

// The longest start of `html` within `limit` bytes that ends neither inside a
// tag, nor inside a character reference, nor inside a UTF-8 sequence. The
// elements left open are closed by whoever parses the preview.
std::size_t cutPoint(std::string_view html, std::size_t limit) {
  std::size_t safe = 0;
  for (std::size_t i = 0; i < html.size() && i < limit;) {
    if (html[i] == '<') {
      const std::size_t end = tagEnd(html, i);
      if (end > limit) break;
      i = safe = end;
    } else if (html[i] == '&') {
      const std::size_t semicolon = html.find(';', i);
      if (semicolon == std::string_view::npos || semicolon + 1 > limit || semicolon - i > 32) break;
      i = safe = semicolon + 1;
    } else {
      const std::size_t n = std::max<std::size_t>(utf8SequenceLength(html, i), 1);
      if (i + n > limit) break;
      i = safe = i + n;
    }
  }
  return safe;
}

}  // namespace

std::string withImagePlaceholders(std::string_view html) {
  std::string out;
  out.reserve(std::min(html.size(), kPreviewMaxBytes * 2));
  std::size_t from = 0;
  for (std::size_t at = html.find('<'); at != std::string_view::npos; at = html.find('<', at + 1)) {
    if (!startsImageTag(html, at)) continue;
    out.append(html.substr(from, at - from));
    out += kPreviewImagePlaceholder;
    from = tagEnd(html, at);
    at = from - 1;
  }
  out.append(html.substr(from));
  return out;
}

std::string buildPreview(const Json& blocks) {
  std::string preview;
  if (!blocks.is_array()) return preview;
  int count = 0;
  for (const auto& block : blocks) {
    if (count >= kPreviewBlocks) break;
    if (!block.is_object()) continue;
    const auto content = block.find("content");
    if (content == block.end() || !content->is_string()) continue;
    const auto& html = content->get_ref<const std::string&>();
    if (html.empty() || html.front() != '<') continue;
    preview += withImagePlaceholders(html);
    preview += "<br>";
    if (preview.size() > kPreviewBytes) break;
    ++count;
  }
  if (preview.size() > kPreviewMaxBytes) preview.resize(cutPoint(preview, kPreviewMaxBytes));
  return preview;
}

}  // namespace mathloom
