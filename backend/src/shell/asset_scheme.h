#pragma once
// Serves the embedded interface under the app's own URI scheme.

#include <webkit2/webkit2.h>

#include <string>

namespace mathloom {

// Who receives the bridge token: the entry page gets it only when loaded
// into `view`, the app's own window. Other views of the same origin (an
// in-memory page opened with window.open) share the script-message handler,
// but without the token their calls are refused.
struct BridgeGrant {
  std::string token;
  WebKitWebView* view = nullptr;
};

// Registers the scheme on `context`. `grant` must outlive the context.
void registerAssetScheme(WebKitWebContext* context, const BridgeGrant& grant);

}  // namespace mathloom
