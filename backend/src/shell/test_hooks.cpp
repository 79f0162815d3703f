#include "shell/test_hooks.h"

#include <gtk/gtk.h>

#include <cstdlib>
#include <string_view>

#include "app/app.h"
#include "app/result.h"

namespace mathloom {

std::optional<nlohmann::json> runTestHook(App& app, std::string_view name, const nlohmann::json& args) {
  // Lets end-to-end tests make the backend emit an event of their choice.
  if (name == "TestEmitEvent") {
    if (args.empty() || !args[0].is_string()) return errorResult("TestEmitEvent: event name expected");
    app.emitEvent(args[0].get<std::string>(), args.size() > 1 ? args[1] : nlohmann::json(nullptr));
    return okResult();
  }
  return std::nullopt;
}

void afterBridgeAnswer() {
  static const bool quitAfterFirst = [] {
    const char* value = std::getenv("MATHLOOM_QUIT_AFTER_FIRST_ANSWER");
    return value && std::string_view(value) == "1";
  }();
  static bool answered = false;
  if (quitAfterFirst && !answered) gtk_main_quit();
  answered = true;
}

}  // namespace mathloom
