#include "shell/bridge_message.h"

#include "shell/entry_page.h"

#include "kernel/result.h"
#include "core/json_cursor.h"
#include "core/json_reader.h"
#include "core/uuid.h"
#include "shell/browser_open.h"
#include "shell/test_hooks.h"

namespace mathloom {

namespace {

// Compares without stopping at the first difference, so answer times say
// nothing about how much of a guessed token was right.
bool sameToken(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

}  // namespace

std::string newBridgeToken() { return newUUID() + newUUID(); }

std::expected<BridgeCall, std::string> parseBridgeMessage(std::string_view text, std::string_view token) {
  const auto malformed = [] { return std::unexpected<std::string>("malformed bridge message"); };
  const auto refused = [] { return std::unexpected<std::string>("bridge call refused: not from the application page"); };
  // Read in place: the arguments (a note with megabytes of images) are built
  // straight into their tree. The token must be the first member, so that a
  // message from anywhere else is refused before a byte of its arguments is
  // read, however large they are.
  JsonCursor in(text);
  if (in.peek() != JsonCursor::Kind::Object) return malformed();
  std::string key;
  if (!in.beginObject() || !in.nextKey(key)) return in.ok() ? refused() : malformed();
  std::string sender;
  if (key != "token" || !in.readString(sender)) return in.ok() ? refused() : malformed();
  if (token.empty() || !sameToken(sender, token)) return refused();

  BridgeCall call{"", nlohmann::json::array()};
  bool named = false;
  while (in.nextKey(key)) {
    if (key == "name") {
      named = in.readString(call.name);
      if (!named && !in.skipValue()) break;
    } else if (key == "args") {
      if (!readJsonValue(in, call.args)) break;
    } else if (!in.skipValue()) {
      break;
    }
  }
  if (!in.finished()) return malformed();
  if (!named || call.name.empty()) return std::unexpected("malformed bridge message: operation name missing");
  if (call.args.is_null()) call.args = nlohmann::json::array();
  if (!call.args.is_array()) return std::unexpected(argumentsNotArrayMessage(call.name));
  return call;
}

nlohmann::json dispatchBridgeCall(const ShellBackend& backend, const BridgeCall& call) {
  try {
    if (auto hooked = runTestHook(backend.services, call.name, call.args)) return *std::move(hooked);
    if (call.name == kBrowserOpenCall) return openInBrowser(backend.services, call.args);
  } catch (...) {
    return errorResult("internal error");
  }
  return backend.operations.call(call.name, call.args);
}

std::string dispatchBridgeCallText(const ShellBackend& backend, const BridgeCall& call) {
  // Operations that write their own answer text (a whole note, the library
  // list) are answered with it, never through a tree.
  // Test hooks and the browser call are named apart from every operation.
  if (backend.operations.contains(call.name)) return backend.operations.callText(call.name, call.args);
  return bridgeAnswerText(dispatchBridgeCall(backend, call));
}

void startBridgeCall(const ShellBackend& backend, BridgeCall call, std::function<void(std::string)> reply) {
  // `reply` is shared between the task and the refusal below: when the task
  // cannot start it has not run, so it is called exactly once either way.
  const auto started = backend.services.tasks.run([&backend, call = std::move(call), reply](std::stop_token) {
    reply(dispatchBridgeCallText(backend, call));
  });
  if (!started) reply(bridgeAnswerText(errorResult(started.error())));
}

std::string bridgeAnswerText(const nlohmann::json& answer) { return answerText(answer); }

std::string withBridgeToken(std::string_view indexHtml, std::string_view token) {
  return withHeadMeta(indexHtml, kBridgeTokenMeta, token);
}

}  // namespace mathloom
