#pragma once
// Connects the page's script messages to the application's operations.

#include <webkit2/webkit2.h>

#include <string>

namespace mathloom {

class App;

// Registers the bridge handler on `manager`. Each call runs on a thread of
// its own and is answered on the main thread; every call gets an answer.
// `app` and `token` must outlive the manager.
void installBridge(WebKitUserContentManager* manager, App& app, const std::string& token);

}  // namespace mathloom
