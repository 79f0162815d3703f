#include "shell/bridge.h"

#include <system_error>
#include <thread>

#include "app/result.h"
#include "shell/bridge_message.h"
#include "shell/main_thread.h"
#include "shell/test_hooks.h"

namespace mathloom {

namespace {

struct BridgeBinding {
  App& app;
  const std::string& token;
};

// Owns the reply and the script context until the answer is sent.
class PendingReply {
 public:
  PendingReply(WebKitScriptMessageReply* reply, JSCContext* context)
      : reply_(webkit_script_message_reply_ref(reply)), context_(JSC_CONTEXT(g_object_ref(context))) {}
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;
  ~PendingReply() {
    webkit_script_message_reply_unref(reply_);
    g_object_unref(context_);
  }

  // Main thread only.
  void send(const std::string& answer) {
    JSCValue* value = jsc_value_new_string(context_, answer.c_str());
    webkit_script_message_reply_return_value(reply_, value);
    g_object_unref(value);
  }

 private:
  WebKitScriptMessageReply* reply_;
  JSCContext* context_;
};

gboolean onScriptMessage(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                         gpointer data) {
  const auto* binding = static_cast<BridgeBinding*>(data);
  std::string text;
  if (jsc_value_is_string(value)) {
    gchar* raw = jsc_value_to_string(value);
    text = raw;
    g_free(raw);
  }
  auto pending = std::make_shared<PendingReply>(reply, jsc_value_get_context(value));

  auto call = parseBridgeMessage(text, binding->token);
  if (!call) {
    pending->send(bridgeAnswerText(errorResult(call.error())));
    return TRUE;
  }
  try {
    std::thread([&app = binding->app, call = *std::move(call), pending]() mutable {
      std::string answer = bridgeAnswerText(dispatchBridgeCall(app, call));
      // The reply is handed over whole: it must be released on the main thread.
      postToMainThread([pending = std::move(pending), answer = std::move(answer)] {
        pending->send(answer);
        afterBridgeAnswer();
      });
    }).detach();
  } catch (const std::system_error& e) {
    pending->send(bridgeAnswerText(errorResult(std::string("cannot start the call: ") + e.what())));
  }
  return TRUE;
}

}  // namespace

void installBridge(WebKitUserContentManager* manager, App& app, const std::string& token) {
  auto* binding = new BridgeBinding{app, token};
  const std::string signal = "script-message-with-reply-received::" + std::string(kBridgeHandlerName);
  g_signal_connect_data(manager, signal.c_str(), G_CALLBACK(onScriptMessage), binding,
                        [](gpointer data, GClosure*) { delete static_cast<BridgeBinding*>(data); },
                        GConnectFlags{});
  webkit_user_content_manager_register_script_message_handler_with_reply(
      manager, std::string(kBridgeHandlerName).c_str(), nullptr);
}

}  // namespace mathloom
