#pragma once
// Serves the embedded interface under the app's own URI scheme.

#include <webkit2/webkit2.h>

#include <string>

namespace mathloom {

// Registers the scheme on `context`. `bridgeToken` (which must outlive the
// context) is written into the entry page for the page's bridge module.
void registerAssetScheme(WebKitWebContext* context, const std::string& bridgeToken);

}  // namespace mathloom
