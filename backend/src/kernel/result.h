#pragma once
// Every bound operation answers {"success": bool, ...}; a failure carries "error".

#include <nlohmann/json.hpp>
#include <string>

namespace mathloom {

inline nlohmann::json okResult(nlohmann::json extra = nlohmann::json::object()) {
  extra["success"] = true;
  return extra;
}

inline nlohmann::json errorResult(std::string message) {
  return nlohmann::json{{"success", false}, {"error", std::move(message)}};
}

// The answer of an operation that no module implements yet.
inline nlohmann::json notImplementedResult() { return errorResult("not implemented"); }

}  // namespace mathloom
