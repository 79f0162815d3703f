#pragma once
// Connects the page's script messages to the application's operations.

#include <webkit2/webkit2.h>

#include <string>

#include "shell/shell_backend.h"

namespace mathloom {

// Registers the bridge handler on `manager`. Each call runs as a task of its
// own and is answered on the main thread; every call gets an answer.
// `backend` and `token` must outlive the manager.
void installBridge(WebKitUserContentManager* manager, const ShellBackend& backend, const std::string& token);

}  // namespace mathloom
