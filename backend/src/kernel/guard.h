#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace mathloom {

// Told about every failure a guard catches: the operation's name and what
// escaped it. The error-report module provides the real one.
using PanicReporter = std::function<void(const std::string& operation, const std::string& value)>;

// Runs `body`; any failure escaping it is handed to `report` as a panic of
// `operation` and answered with {"success": false, "error": "internal error"};
// an ArgumentError (a malformed call) passes through to the table. Locks
// held by the body are released by unwinding, so the next call works normally.
nlohmann::json runGuarded(const std::string& operation, const std::function<nlohmann::json()>& body,
                          const PanicReporter& report);

}  // namespace mathloom
