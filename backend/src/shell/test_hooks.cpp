#include "shell/test_hooks.h"

#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <string_view>

#include "kernel/result.h"
#include "shell/main_thread.h"
#include "shell/startup_marks.h"

namespace mathloom {

namespace {

std::mutex gDialogMu;
std::deque<std::string> gDialogAnswers;
nlohmann::json gDialogRequests = nlohmann::json::array();
nlohmann::json gOpenedUrls = nlohmann::json::array();

bool envFlag(const char* name) {
  const char* value = std::getenv(name);
  return value && std::string_view(value) == "1";
}

std::string textArg(const nlohmann::json& args, std::size_t i) {
  return i < args.size() && args[i].is_string() ? args[i].get<std::string>() : "";
}

}  // namespace

std::optional<std::string> scriptedDialogAnswer(bool save, const FileDialogOptions& options) {
  std::lock_guard lock(gDialogMu);
  if (gDialogAnswers.empty()) return std::nullopt;
  gDialogRequests.push_back({{"kind", save ? "save" : "open"},
                             {"title", options.title},
                             {"defaultDirectory", options.defaultDirectory},
                             {"defaultFilename", options.defaultFilename},
                             {"filterName", options.filter.displayName},
                             {"filterPattern", options.filter.pattern}});
  std::string answer = std::move(gDialogAnswers.front());
  gDialogAnswers.pop_front();
  return answer;
}

bool recordOpenedUrl(const std::string& url) {
  std::lock_guard lock(gDialogMu);
  gOpenedUrls.push_back(url);
  // A test that installed a stand-in browser as the default for web
  // addresses (see frontend/e2e/fakeBrowser.ts) wants it launched for real.
  const char* launch = std::getenv("MATHLOOM_TEST_LAUNCH_BROWSER");
  return launch == nullptr || std::string_view(launch) != "1";
}

std::optional<nlohmann::json> runTestHook(const Services& services, std::string_view name, const nlohmann::json& args) {
  // Lets end-to-end tests make the backend emit an event of their choice.
  if (name == "TestEmitEvent") {
    if (args.empty() || !args[0].is_string()) return errorResult("TestEmitEvent: event name expected");
    services.events.emit(args[0].get<std::string>(), args.size() > 1 ? args[1] : nlohmann::json(nullptr));
    return okResult();
  }
  if (name == "TestQueueDialogAnswer") {
    std::lock_guard lock(gDialogMu);
    gDialogAnswers.push_back(textArg(args, 0));
    return okResult();
  }
  if (name == "TestOpenedUrls") {
    std::lock_guard lock(gDialogMu);
    return okResult({{"urls", gOpenedUrls}});
  }
  if (name == "TestDialogRequests") {
    std::lock_guard lock(gDialogMu);
    // "contextReady": Startup has stored the shell context, so dialogs can show.
    return okResult({{"requests", gDialogRequests}, {"contextReady", services.shell.get() != nullptr}});
  }
  // Shows a file dialog through the shell context, as an operation would:
  // kind ("open"/"save"), title, folder, file name, filter name, pattern.
  if (name == "TestFileDialog") {
    ShellContext* context = services.shell.get();
    if (!context) return errorResult("context is nil");
    const FileDialogOptions options{textArg(args, 1), textArg(args, 2), textArg(args, 3),
                                    {textArg(args, 4), textArg(args, 5)}};
    auto chosen = textArg(args, 0) == "save" ? context->saveFileDialog(options) : context->openFileDialog(options);
    if (!chosen) return errorResult(chosen.error());
    return okResult({{"path", *chosen}});
  }
  // The interface has painted its first screen; args[0] holds the page's
  // own timings. With MATHLOOM_QUIT_AFTER_FIRST_SCREEN=1 the run prints them
  // beside the shell's marks on one line and ends, so that the start-up
  // benchmark times a cold start to the first painted frame.
  if (name == "TestFirstScreenPainted") {
    if (envFlag("MATHLOOM_QUIT_AFTER_FIRST_SCREEN")) {
      const nlohmann::json marks{{"shell", startupMarks()}, {"page", args.empty() ? nlohmann::json() : args[0]}};
      std::printf("startup marks %s\n", marks.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
      std::fflush(stdout);
      postToMainThread([] { gtk_main_quit(); });
    }
    return okResult();
  }
  return std::nullopt;
}

void afterBridgeAnswer() {
  static const bool quitAfterFirst = envFlag("MATHLOOM_QUIT_AFTER_FIRST_ANSWER");
  static bool answered = false;
  if (quitAfterFirst && !answered) gtk_main_quit();
  answered = true;
}

}  // namespace mathloom
