#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace mathloom {

// Runs `body`; any failure escaping it is reported as a panic of `operation`
// and answered with {"success": false, "error": "internal error"}; an
// ArgumentError (a malformed call) passes through to the table. Locks held
// by the body are released by unwinding, so the next call works normally.
nlohmann::json runGuarded(const std::string& operation, const std::function<nlohmann::json()>& body);

}  // namespace mathloom
