#include "shell/bridge.h"

#include <memory>
#include <vector>

#include "kernel/result.h"
#include "shell/answer_parts.h"
#include "shell/bridge_message.h"
#include "shell/gobject_ptr.h"
#include "shell/idle_memory.h"
#include "shell/main_thread.h"
#include "shell/test_hooks.h"

namespace mathloom {

namespace {

struct BridgeBinding {
  const ShellBackend& backend;
  const std::string& token;
  BridgeStrings strings;  // messages are read on the main thread only
  // Shared with answers still on their way, which may arrive after the binding is gone.
  std::shared_ptr<AnswerParts> parts = std::make_shared<AnswerParts>();
};

// Owns the reply and the script context until the answer is sent.
class PendingReply {
 public:
  PendingReply(WebKitScriptMessageReply* reply, JSCContext* context)
      : reply_(webkit_script_message_reply_ref(reply)), context_(addRef(context)) {}
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;
  ~PendingReply() { webkit_script_message_reply_unref(reply_); }

  // Main thread only. Made from the text's bytes, whose size is known: the
  // engine then copies ASCII (nearly all of an answer) as it is, while from a
  // C string it converts the whole text to UTF-16 and back, which for the
  // library list of ten thousand notes held this thread for over 100 ms.
  void send(const std::string& answer) {
    const GBytesPtr bytes(g_bytes_new_static(answer.data(), answer.size()));
    const GObjectPtr<JSCValue> value(jsc_value_new_string_from_bytes(context_.get(), bytes.get()));
    webkit_script_message_reply_return_value(reply_, value.get());
  }

  // The page's promise is rejected with `message`.
  void fail(const char* message) { webkit_script_message_reply_return_error_message(reply_, message); }

 private:
  WebKitScriptMessageReply* reply_;
  GObjectPtr<JSCContext> context_;
};

// Answers the page's "AnswerPart" [id, index] with that part's text.
void sendAnswerPart(PendingReply& reply, AnswerParts& parts, const nlohmann::json& args) {
  const bool valid = args.size() == 2 && args[0].is_number_unsigned() && args[1].is_number_unsigned();
  auto part = valid ? parts.take(args[0].get<std::uint64_t>(), args[1].get<std::size_t>()) : std::nullopt;
  if (part) reply.send(*part);
  else reply.fail("The answer part is no longer held");
}

gboolean onScriptMessage(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                         gpointer data) {
  auto* binding = static_cast<BridgeBinding*>(data);
  // Read where the engine put it: a save carries the whole note.
  const GCharPtr text(jsc_value_is_string(value) ? jsc_value_to_string(value) : nullptr);
  auto pending = std::make_shared<PendingReply>(reply, jsc_value_get_context(value));

  auto call = parseBridgeMessage(text ? std::string_view(text.get()) : std::string_view(), binding->token, binding->strings);
  if (!call) {
    pending->send(refusalAnswerText(call.error()));
    return TRUE;
  }
  if (call->stringsOnly) {
    pending->send(bridgeAnswerText(okResult()));
    return TRUE;
  }
  if (call->name == kAnswerPartCall) {
    sendAnswerPart(*pending, *binding->parts, call->args);
    return TRUE;
  }
  // Called once, on the call's task (or here when the app is closing). The
  // pending reply is moved out and handed over whole: it must be released on
  // the main thread, never with the task's copy of this function.
  bridgeCallStarted();
  startBridgeCall(binding->backend, *std::move(call), [pending, parts = binding->parts](std::string answer) mutable {
    // Cut on the call's task; the main thread only files the parts.
    CutAnswer cut;
    if (answer.size() > AnswerParts::kPartBytes) {
      cut = cutAnswer(answer, AnswerParts::kPartBytes);
      std::string().swap(answer);
    }
    postToMainThread([pending = std::move(pending), parts = std::move(parts), answer = std::move(answer),
                      cut = std::move(cut)]() mutable {
      if (!cut.parts.empty()) answer = parts->keep(std::move(cut.parts), cut.into);
      pending->send(answer);
      bridgeCallAnswered();
      afterBridgeAnswer();
    });
  });
  return TRUE;
}

}  // namespace

void installBridge(WebKitUserContentManager* manager, const ShellBackend& backend, const std::string& token) {
  auto* binding = new BridgeBinding{backend, token, {}};
  const std::string signal = "script-message-with-reply-received::" + std::string(kBridgeHandlerName);
  g_signal_connect_data(manager, signal.c_str(), G_CALLBACK(onScriptMessage), binding,
                        [](gpointer data, GClosure*) { delete static_cast<BridgeBinding*>(data); },
                        GConnectFlags{});
  webkit_user_content_manager_register_script_message_handler_with_reply(
      manager, std::string(kBridgeHandlerName).c_str(), nullptr);
}

}  // namespace mathloom
