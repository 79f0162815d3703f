#pragma once
// The entry page learns values of this run (the bridge token, the GeoGebra
// script address) from meta elements written into its head when it is served.

#include <string>
#include <string_view>

namespace mathloom {

// `text` made safe inside a double-quoted attribute value.
inline std::string attributeText(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

// `indexHtml` with <meta name="name" content="content"> at the start of its
// head (or in front of everything when it has none). `content` must already
// be safe inside a double-quoted attribute.
inline std::string withHeadMeta(std::string_view indexHtml, std::string_view name, std::string_view content) {
  std::string meta = "<meta name=\"";
  meta.append(name).append("\" content=\"").append(content).append("\">");
  std::string page(indexHtml);
  const auto head = page.find("<head>");
  if (head == std::string::npos) return meta + page;
  page.insert(head + 6, meta);
  return page;
}

}  // namespace mathloom
