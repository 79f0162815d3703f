#pragma once
// The bridge's wire form, independent of WebKit. The page posts one text
// per call, {"token": ..., "name": ..., "strings": {...}, "args": [...]}, and
// receives the operation's answer as JSON text. The token is handed only to
// the app's own main frame, so frames from other origins (the GeoGebra
// applet, anything embedded in a note) cannot call operations.
//
// The text is JSON but for one thing: a long string the page has sent
// before may stand in the arguments as "@name" (not JSON, so it never means
// anything else). "strings" (optional) names the long strings this message
// sends in full; the shell keeps them (BridgeStrings). A message naming a
// string the shell does not hold is refused with "resendStrings": true, and
// the page sends it again with every string it names in full. A message may
// also carry "strings" alone, sending them ahead of the call that names them.

#include <expected>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "shell/bridge_strings.h"
#include "shell/shell_backend.h"

namespace mathloom {

// The name the page's script-message handler is registered under.
inline constexpr std::string_view kBridgeHandlerName = "mathloom";
// The meta element through which the page receives the token.
inline constexpr std::string_view kBridgeTokenMeta = "mathloom-bridge";
// The call by which the page fetches the parts of a long answer (answer_parts.h).
inline constexpr std::string_view kAnswerPartCall = "AnswerPart";
// The page's event entry point, defined by the interface's bridge module.
inline constexpr std::string_view kPageEventFunction = "__mathloomEvent";

struct BridgeCall {
  std::string name;
  nlohmann::json args;  // always an array
  // A message with "strings" alone, which sends strings ahead of a call
  // (megabytes in one message would hold the page): answered at once.
  bool stringsOnly = false;
};

// A fresh random token for this process.
std::string newBridgeToken();

// Why a message is not a call; `resend` when only strings it names are missing.
struct BridgeRefusal {
  std::string error;
  bool resend = false;
};

// Reads a message, resolving names from `strings` and keeping the strings it
// sends there (only for a message that carries the token).
std::expected<BridgeCall, BridgeRefusal> parseBridgeMessage(std::string_view text, std::string_view token,
                                                            BridgeStrings& strings);
// The same with no strings held before.
std::expected<BridgeCall, BridgeRefusal> parseBridgeMessage(std::string_view text, std::string_view token);

// The answer to a refused message.
std::string refusalAnswerText(const BridgeRefusal& refusal);

// Runs the call: a test hook when one claims the name, else the operation.
// Never throws.
nlohmann::json dispatchBridgeCall(const ShellBackend& backend, const BridgeCall& call);

// Hands the answer, as the page receives it, to `reply` as soon as it is
// known; what the operation leaves for after its answer runs next, before
// this returns. Operations that write their answer text themselves are
// answered with it, without a tree.
void answerBridgeCall(const ShellBackend& backend, const BridgeCall& call, const std::function<void(std::string)>& reply);

// Runs the call on a task of its own and hands the answer text to `reply`
// on that task's thread. When the task cannot start (the application is
// closing, or no thread is left) the call is answered at once with the reason.
void startBridgeCall(const ShellBackend& backend, BridgeCall call, std::function<void(std::string)> reply);

// The answer as the page receives it; never throws, even on invalid UTF-8.
std::string bridgeAnswerText(const nlohmann::json& answer);

// Adds the token meta element to the entry page's <head>.
std::string withBridgeToken(std::string_view indexHtml, std::string_view token);

}  // namespace mathloom
