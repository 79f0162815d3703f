#pragma once
// What a web view of the app may open: its own pages stay, the web goes to
// the system browser, window.open of an in-memory page gets a window of its
// own without the bridge.

#include <webkit2/webkit2.h>

#include <string>

namespace mathloom {

// `devOrigin` (kept by the caller for the view's life) is the dev server's
// origin in development builds, else empty.
void applyWebViewPolicy(WebKitWebView* view, const std::string& devOrigin);

// Downloads from any view of `context` ask where to save.
void askWhereToSaveDownloads(WebKitWebContext* context);

}  // namespace mathloom
