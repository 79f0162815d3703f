#include "kernel/operation_table.h"

#include <cassert>

#include "kernel/file_logger.h"
#include "kernel/result.h"

namespace mathloom {

std::string unknownOperationMessage(std::string_view name) { return "unknown operation: " + std::string(name); }

std::string argumentsNotArrayMessage(std::string_view name) {
  return std::string(name) + ": arguments must be a JSON array";
}

void OperationTable::add(std::string name, OperationHandler handler) {
  [[maybe_unused]] const bool added = handlers_.emplace(std::move(name), std::move(handler)).second;
  assert(added && "an operation name is registered by one module only");
}

void OperationTable::addGuarded(std::string name, OperationHandler body) {
  std::string label = name;
  add(std::move(name), [this, label, body = std::move(body)](const OperationArgs& args) {
    return runGuarded(label, [&] { return body(args); }, reportPanic_);
  });
}

std::vector<std::string> OperationTable::names() const {
  std::vector<std::string> out;
  out.reserve(handlers_.size());
  for (const auto& [name, handler] : handlers_) out.push_back(name);
  return out;
}

nlohmann::json OperationTable::call(std::string_view name, const nlohmann::json& args) const {
  const auto it = handlers_.find(name);
  if (it == handlers_.end()) return errorResult(unknownOperationMessage(name));
  if (!args.is_array()) return errorResult(argumentsNotArrayMessage(name));
  try {
    return it->second(OperationArgs(name, args));
  } catch (const ArgumentError& e) {
    return errorResult(e.what());
  } catch (const std::exception& e) {
    // Unguarded operations must still never take the process down.
    fileLogger().Error(std::string(name) + " failed: " + e.what());
    return errorResult("internal error");
  } catch (...) {
    fileLogger().Error(std::string(name) + " failed");
    return errorResult("internal error");
  }
}

}  // namespace mathloom
