#pragma once
// Where the editor page loads the GeoGebra deployment script from: a build
// setting, which test builds let the environment replace
// (MATHLOOM_GEOGEBRA_SCRIPT_URL) so tests serve a local stand-in. The page
// learns the address from a meta element in its entry page.

#include <string>
#include <string_view>

namespace mathloom {

inline constexpr std::string_view kGeoGebraScriptMeta = "mathloom-geogebra-script";

// The script address in force ("" when applets are switched off).
std::string geogebraScriptUrl();

// The entry page with the script address written into its head.
std::string withGeoGebraScript(std::string_view indexHtml, std::string_view scriptUrl);

}  // namespace mathloom
