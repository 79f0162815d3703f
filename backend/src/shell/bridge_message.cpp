#include "shell/bridge_message.h"

#include "shell/entry_page.h"

#include <algorithm>
#include <vector>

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

std::expected<BridgeCall, BridgeRefusal> parseBridgeMessage(std::string_view text, std::string_view token,
                                                            BridgeStrings& strings) {
  const auto refusal = [](std::string error) { return std::unexpected(BridgeRefusal{std::move(error)}); };
  const auto malformed = [&] { return refusal("malformed bridge message"); };
  const auto refused = [&] { return refusal("bridge call refused: not from the application page"); };
  // Read in place: the arguments (a note with megabytes of images) are built
  // straight into their tree. The token must be the first member, so that a
  // message from anywhere else is refused before a byte of its arguments is
  // read, however large they are, and never reaches the strings kept.
  JsonCursor in(text);
  if (in.peek() != JsonCursor::Kind::Object) return malformed();
  std::string key;
  if (!in.beginObject() || !in.nextKey(key)) return in.ok() ? refused() : malformed();
  std::string sender;
  if (key != "token" || !in.readString(sender)) return in.ok() ? refused() : malformed();
  if (token.empty() || !sameToken(sender, token)) return refused();

  BridgeCall call{"", nlohmann::json::array()};
  bool named = false;
  // Which members the message has: a message of "strings" alone calls nothing.
  bool hasName = false;
  bool hasArgs = false;
  // The strings sent in full, resolved from here first: a message must read
  // whole even when its strings are more than the shell keeps.
  std::vector<std::pair<std::string, std::string>> sent;
  bool missing = false;
  const ResolveReference resolve = [&](std::string_view name, nlohmann::json& out) {
    const auto it = std::ranges::find(sent, name, &std::pair<std::string, std::string>::first);
    if (it != sent.end()) {
      out = it->second;
    } else if (const std::string* kept = strings.find(name)) {
      out = *kept;
    } else {
      missing = true;
    }
  };
  while (in.nextKey(key)) {
    if (key == "name") {
      hasName = true;
      named = in.readString(call.name);
      if (!named && !in.skipValue()) break;
    } else if (key == "strings") {
      if (!in.beginObject()) break;
      for (std::string name, value; in.nextKey(name);) {
        if (!isReferenceName(name) || !in.readString(value)) return malformed();
        sent.emplace_back(std::move(name), std::move(value));
      }
      if (!in.ok()) break;
    } else if (key == "args") {
      hasArgs = true;
      if (!readJsonValue(in, call.args, resolve)) break;
    } else if (!in.skipValue()) {
      break;
    }
  }
  if (!in.finished()) return malformed();
  const bool stringsOnly = !sent.empty() && !hasName && !hasArgs;
  for (auto& [name, value] : sent) strings.remember(std::move(name), std::move(value));
  if (stringsOnly) return BridgeCall{.name = "", .args = nlohmann::json::array(), .stringsOnly = true};
  if (!named || call.name.empty()) return refusal("malformed bridge message: operation name missing");
  if (missing) return std::unexpected(BridgeRefusal{"the shell no longer holds a string this call names", true});
  if (call.args.is_null()) call.args = nlohmann::json::array();
  if (!call.args.is_array()) return refusal(argumentsNotArrayMessage(call.name));
  return call;
}

std::expected<BridgeCall, BridgeRefusal> parseBridgeMessage(std::string_view text, std::string_view token) {
  BridgeStrings none;
  return parseBridgeMessage(text, token, none);
}

std::string refusalAnswerText(const BridgeRefusal& refusal) {
  nlohmann::json answer = errorResult(refusal.error);
  if (refusal.resend) answer["resendStrings"] = true;
  return answerText(answer);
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

void answerBridgeCall(const ShellBackend& backend, const BridgeCall& call, const std::function<void(std::string)>& reply) {
  // Operations that write their own answer text (a whole note, the library
  // list) are answered with it, never through a tree.
  // Test hooks and the browser call are named apart from every operation.
  if (backend.operations.contains(call.name)) return backend.operations.callTextThen(call.name, call.args, reply);
  reply(bridgeAnswerText(dispatchBridgeCall(backend, call)));
}

void startBridgeCall(const ShellBackend& backend, BridgeCall call, std::function<void(std::string)> reply) {
  // `reply` is shared between the task and the refusal below: when the task
  // cannot start it has not run, so it is called exactly once either way.
  const auto started = backend.services.tasks.run([&backend, call = std::move(call), reply](std::stop_token) {
    answerBridgeCall(backend, call, reply);
  });
  if (!started) reply(bridgeAnswerText(errorResult(started.error())));
}

std::string bridgeAnswerText(const nlohmann::json& answer) { return answerText(answer); }

std::string withBridgeToken(std::string_view indexHtml, std::string_view token) {
  return withHeadMeta(indexHtml, kBridgeTokenMeta, token);
}

}  // namespace mathloom
