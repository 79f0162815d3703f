#pragma once
#include <iosfwd>
#include <span>
#include <string>

namespace mathloom {

class App;

// `mathloom call <Operation> [<JSON array>]`: runs one bound operation without
// a window and prints its answer as JSON. Exit status 0, or 2 with a message
// on `err` for an unknown operation or arguments that are not a JSON array.
int runCallCommand(App& app, std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace mathloom
