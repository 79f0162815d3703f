#pragma once
// The bridge's wire form, independent of WebKit. The page posts one JSON
// text per call, {"token": ..., "name": ..., "args": [...]}, and receives the
// operation's answer as JSON text. The token is handed only to the app's own
// main frame, so frames from other origins (the GeoGebra applet, anything
// embedded in a note) cannot call operations.

#include <expected>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "shell/shell_backend.h"

namespace mathloom {

// The name the page's script-message handler is registered under.
inline constexpr std::string_view kBridgeHandlerName = "mathloom";
// The meta element through which the page receives the token.
inline constexpr std::string_view kBridgeTokenMeta = "mathloom-bridge";
// The page's event entry point, defined by the interface's bridge module.
inline constexpr std::string_view kPageEventFunction = "__mathloomEvent";

struct BridgeCall {
  std::string name;
  nlohmann::json args;  // always an array
};

// A fresh random token for this process.
std::string newBridgeToken();

std::expected<BridgeCall, std::string> parseBridgeMessage(std::string_view text, std::string_view token);

// Runs the call: a test hook when one claims the name, else the operation.
// Never throws.
nlohmann::json dispatchBridgeCall(const ShellBackend& backend, const BridgeCall& call);

// The answer as the page receives it. Operations that write their answer
// text themselves are answered with it, without a tree.
std::string dispatchBridgeCallText(const ShellBackend& backend, const BridgeCall& call);

// Runs the call on a task of its own and hands the answer text to `reply`
// on that task's thread. When the task cannot start (the application is
// closing, or no thread is left) the call is answered at once with the reason.
void startBridgeCall(const ShellBackend& backend, BridgeCall call, std::function<void(std::string)> reply);

// The answer as the page receives it; never throws, even on invalid UTF-8.
std::string bridgeAnswerText(const nlohmann::json& answer);

// Adds the token meta element to the entry page's <head>.
std::string withBridgeToken(std::string_view indexHtml, std::string_view token);

}  // namespace mathloom
