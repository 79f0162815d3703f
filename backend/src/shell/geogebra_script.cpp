#include "shell/geogebra_script.h"

#include "shell/entry_page.h"

#include <cstdlib>

#include "build_config.h"

namespace mathloom {

namespace {

// The address goes into an attribute value: anything that could end it is escaped.
std::string attributeText(std::string_view text) {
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

}  // namespace

std::string geogebraScriptUrl() {
#if MATHLOOM_SERVICES_FROM_ENV
  if (const char* given = std::getenv("MATHLOOM_GEOGEBRA_SCRIPT_URL"); given != nullptr) return given;
#endif
  return std::string(build_config::kGeoGebraScriptUrl);
}

std::string withGeoGebraScript(std::string_view indexHtml, std::string_view scriptUrl) {
  return withHeadMeta(indexHtml, kGeoGebraScriptMeta, attributeText(scriptUrl));
}

}  // namespace mathloom
