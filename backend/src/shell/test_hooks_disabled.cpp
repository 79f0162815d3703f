/*
 * The lookups answer std::nullopt for any input, and the step after an answer does nothing.
 */
#include "shell/test_hooks.h"

namespace mathloom {

std::optional<nlohmann::json> runTestHook(const Services&, std::string_view, const nlohmann::json&) { return std::nullopt; }

void afterBridgeAnswer() {}

std::optional<std::string> scriptedDialogAnswer(bool, const FileDialogOptions&) { return std::nullopt; }

}  // namespace mathloom
