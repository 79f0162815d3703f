#pragma once
// The table of bound operations: name -> handler taking positional JSON
// arguments and answering a JSON value in the result convention.

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>

#include "app/operation_args.h"

namespace mathloom {

class App;

using OperationHandler = std::function<nlohmann::json(App&, const OperationArgs&)>;

class OperationTable {
 public:
  void add(std::string name, OperationHandler handler);
  // Runs the handler under the guard: an internal failure answers "internal error".
  void addGuarded(std::string name, OperationHandler body);

  bool contains(std::string_view name) const { return handlers_.find(name) != handlers_.end(); }

  // Never throws. Unknown names, arguments that are not an array and wrong
  // argument types answer {"success": false, "error": ...}.
  nlohmann::json call(App& app, std::string_view name, const nlohmann::json& args) const;

 private:
  std::map<std::string, OperationHandler, std::less<>> handlers_;
};

// Every operation the page can call, in the order the application documents them.
std::span<const std::string_view> boundOperationNames();

// The full table: implemented operations, and "not implemented" for the rest.
OperationTable buildOperationTable();

std::string unknownOperationMessage(std::string_view name);
std::string argumentsNotArrayMessage(std::string_view name);

}  // namespace mathloom
