#pragma once
// Figures paste images from the system clipboard. WebKit asks the embedder
// before a page reads the clipboard; the app's own page (and the dev server's
// in development builds) may, nothing else may.

#include <webkit2/webkit2.h>

#include <string>

namespace mathloom {

// `devOrigin` (kept by the caller for the view's life) is the dev server's origin, or empty.
void allowClipboardForAppPage(WebKitWebView* view, const std::string& devOrigin);

}  // namespace mathloom
