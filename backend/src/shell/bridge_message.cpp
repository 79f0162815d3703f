#include "shell/bridge_message.h"

#include "shell/entry_page.h"

#include "kernel/result.h"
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
  auto parsed = parseJson(text);
  if (!parsed || !parsed->is_object()) return std::unexpected("malformed bridge message");
  const auto& message = *parsed;
  const auto sender = message.find("token");
  if (token.empty() || sender == message.end() || !sender->is_string() ||
      !sameToken(sender->get_ref<const std::string&>(), token)) {
    return std::unexpected("bridge call refused: not from the application page");
  }
  const auto name = message.find("name");
  if (name == message.end() || !name->is_string() || name->get_ref<const std::string&>().empty()) {
    return std::unexpected("malformed bridge message: operation name missing");
  }
  BridgeCall call{name->get<std::string>(), nlohmann::json::array()};
  if (const auto args = message.find("args"); args != message.end() && !args->is_null()) {
    if (!args->is_array()) return std::unexpected(argumentsNotArrayMessage(call.name));
    call.args = *args;
  }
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

void startBridgeCall(const ShellBackend& backend, BridgeCall call, std::function<void(std::string)> reply) {
  // `reply` is shared between the task and the refusal below: when the task
  // cannot start it has not run, so it is called exactly once either way.
  const auto started = backend.services.tasks.run([&backend, call = std::move(call), reply](std::stop_token) {
    reply(bridgeAnswerText(dispatchBridgeCall(backend, call)));
  });
  if (!started) reply(bridgeAnswerText(errorResult(started.error())));
}

std::string bridgeAnswerText(const nlohmann::json& answer) {
  return answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string withBridgeToken(std::string_view indexHtml, std::string_view token) {
  return withHeadMeta(indexHtml, kBridgeTokenMeta, token);
}

}  // namespace mathloom
