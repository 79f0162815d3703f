#pragma once
// The table of bound operations: name -> handler taking positional JSON
// arguments and answering a JSON value in the result convention. Each module
// adds its own operations; a name can be added only once.

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/guard.h"
#include "kernel/operation_args.h"

namespace mathloom {

using OperationHandler = std::function<nlohmann::json(const OperationArgs&)>;
// A handler that answers the JSON text of its answer itself: operations whose
// answers are large (the library list, a whole note) write them directly
// instead of building a tree that is then turned into text.
using TextOperationHandler = std::function<std::string(const OperationArgs&)>;

// An answer, and the work its operation leaves for after it: a change the
// caller does not wait for (a note's card preview after its save) runs once
// the answer has gone out, on the same thread, so locks taken for it stay
// held until it is done.
struct AnswerThen {
  nlohmann::json answer;
  std::function<void()> then;
};
using AnswerThenHandler = std::function<AnswerThen(const OperationArgs&)>;

class OperationTable {
 public:
  // `reportPanic` hears of every failure caught by a guarded operation.
  explicit OperationTable(PanicReporter reportPanic) : reportPanic_(std::move(reportPanic)) {}

  void add(std::string name, OperationHandler handler);
  // Runs the handler under the guard: an internal failure answers "internal error".
  void addGuarded(std::string name, OperationHandler body);

  // Guarded as addGuarded; a failure in `then` is reported and dropped, as the answer has gone.
  void addGuardedThen(std::string name, AnswerThenHandler body);

  void addText(std::string name, TextOperationHandler handler);
  void addGuardedText(std::string name, TextOperationHandler body);

  bool contains(std::string_view name) const { return handlers_.contains(name) || textHandlers_.contains(name); }
  // Every name in the table, in byte order.
  std::vector<std::string> names() const;

  // Never throws. Unknown names, arguments that are not an array and wrong
  // argument types answer {"success": false, "error": ...}.
  nlohmann::json call(std::string_view name, const nlohmann::json& args) const;
  // The same answer as JSON text, valid UTF-8 (what the page receives).
  std::string callText(std::string_view name, const nlohmann::json& args) const;
  // Hands the answer text to `answer` as soon as it is known, then runs
  // what the operation left for after it. call and callText return only
  // once that has run too.
  void callTextThen(std::string_view name, const nlohmann::json& args,
                    const std::function<void(std::string)>& answer) const;

 private:
  PanicReporter reportPanic_;
  template <class Run>
  auto runCaught(std::string_view name, const nlohmann::json& args, Run run) const;

  AnswerThen answerThen(std::string_view name, const nlohmann::json& args) const;

  std::map<std::string, AnswerThenHandler, std::less<>> handlers_;
  std::map<std::string, TextOperationHandler, std::less<>> textHandlers_;
};

// An answer as JSON text; invalid UTF-8 in it is replaced, so it never throws.
std::string answerText(const nlohmann::json& answer);

std::string unknownOperationMessage(std::string_view name);
std::string argumentsNotArrayMessage(std::string_view name);

}  // namespace mathloom
