#pragma once
// Calls that only test builds answer (MATHLOOM_TEST_HOOKS). Release builds
// link a version that claims nothing.

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace mathloom {

class App;

// The answer when `name` is a test hook, std::nullopt otherwise.
std::optional<nlohmann::json> runTestHook(App& app, std::string_view name, const nlohmann::json& args);

// Called on the main thread after each bridge answer went to the page. With
// MATHLOOM_QUIT_AFTER_FIRST_ANSWER=1 the first one ends the run, which lets
// the start-up benchmark time a whole cold start.
void afterBridgeAnswer();

}  // namespace mathloom
