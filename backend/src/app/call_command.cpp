/*
 * Checks the operands in order (count, operation name, argument text) and runs the operation only
 * when all pass, so a usage mistake never reaches a handler.
 */
#include "app/call_command.h"

#include <ostream>

#include "app/app.h"
#include "core/json_reader.h"

namespace mathloom {

int runCallCommand(App& app, std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  if (args.empty() || args.size() > 2) {
    err << "usage: mathloom call <Operation> [<JSON array of arguments>]\n";
    return 2;
  }
  const std::string& name = args[0];
  if (!app.operations().contains(name)) {
    err << unknownOperationMessage(name) << "\n";
    return 2;
  }
  nlohmann::json callArgs = nlohmann::json::array();
  if (args.size() == 2) {
    auto parsed = parseJson(args[1]);
    if (!parsed || !parsed->is_array()) {
      err << argumentsNotArrayMessage(name) << "\n";
      return 2;
    }
    callArgs = std::move(*parsed);
  }
  // An operation that answers an error still exits 0. The replace handler matters because dump()
  // throws on invalid UTF-8 by default.
  out << app.call(name, callArgs).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  return 0;
}

}  // namespace mathloom
