/*
 * Picks the script address and writes it, escaped, into the entry page's head.
 */
#include "shell/geogebra_script.h"

#include "shell/entry_page.h"

#include <cstdlib>

#include "build_config.h"

namespace mathloom {

std::string geogebraScriptUrl() {
#if MATHLOOM_SERVICES_FROM_ENV
  // A variable that is set but empty still replaces the built-in address.
  if (const char* given = std::getenv("MATHLOOM_GEOGEBRA_SCRIPT_URL"); given != nullptr) return given;
#endif
  return std::string(build_config::kGeoGebraScriptUrl);
}

std::string withGeoGebraScript(std::string_view indexHtml, std::string_view scriptUrl) {
  return withHeadMeta(indexHtml, kGeoGebraScriptMeta, attributeText(scriptUrl));
}

}  // namespace mathloom
