#pragma once
// Calls that only test builds answer (MATHLOOM_TEST_HOOKS). Release builds
// link a version that claims nothing.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "kernel/services.h"

namespace mathloom {

// The answer when `name` is a test hook, std::nullopt otherwise.
std::optional<nlohmann::json> runTestHook(const Services& services, std::string_view name, const nlohmann::json& args);

// Called on the main thread after each bridge answer went to the page. With
// MATHLOOM_QUIT_AFTER_FIRST_ANSWER=1 the first one ends the run, which lets
// the start-up benchmark time a whole cold start.
void afterBridgeAnswer();

// Native dialogs cannot be driven by WebDriver. Tests queue answers with
// "TestQueueDialogAnswer" (a path, or "" for cancel); a dialog that finds
// one records its request (read back with "TestDialogRequests") and answers
// without showing. With nothing queued the real dialog shows.
std::optional<std::string> scriptedDialogAnswer(bool save, const FileDialogOptions& options);

// Test builds note every address the page asks the browser to open (read
// back with "TestOpenedUrls") and launch nothing (true), unless the test set
// MATHLOOM_TEST_LAUNCH_BROWSER=1 for a stand-in browser of its own (false).
bool recordOpenedUrl(const std::string& url);

}  // namespace mathloom
