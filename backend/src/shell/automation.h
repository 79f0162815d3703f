#pragma once
// Lets WebKitWebDriver drive the app's own web view.

#include <webkit2/webkit2.h>

namespace mathloom {

// Allows automation on `context`; a session that starts is given `view`,
// which must have been created with is-controlled-by-automation.
void allowAutomation(WebKitWebContext* context, WebKitWebView* view);

}  // namespace mathloom
