/*
 * Dispatches a call by name to one of two maps: handlers that yield a JSON tree with optional
 * follow-up work, and handlers that yield finished text. The registration functions wrap their
 * handlers into these two shapes, and runCaught() runs both kinds, turning a thrown exception into
 * a failure answer of the matching shape. Guarded wrappers capture the table's address, so the
 * table must stay where it is while they are in use. The maps have no lock, so registration has to
 * be over before calls arrive on several threads.
 */
#include "kernel/operation_table.h"

#include <algorithm>
#include <cassert>
#include <type_traits>

#include "kernel/file_logger.h"
#include "kernel/result.h"

namespace mathloom {

std::string unknownOperationMessage(std::string_view name) { return "unknown operation: " + std::string(name); }

std::string argumentsNotArrayMessage(std::string_view name) {
  return std::string(name) + ": arguments must be a JSON array";
}

// By default dump() throws on invalid UTF-8; the replace handler writes U+FFFD instead. An indent
// of -1 keeps the text on one line.
std::string answerText(const nlohmann::json& answer) {
  return answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void OperationTable::add(std::string name, OperationHandler handler) {
  assert(!textHandlers_.contains(name) && "an operation name is registered by one module only");
  // The emplace stands outside the assert so that it still runs when asserts are compiled out.
  [[maybe_unused]] const bool added =
      handlers_
          .emplace(std::move(name), [handler = std::move(handler)](const OperationArgs& args) { return AnswerThen{handler(args), {}}; })
          .second;
  assert(added && "an operation name is registered by one module only");
}

void OperationTable::addGuardedThen(std::string name, AnswerThenHandler body) {
  assert(!textHandlers_.contains(name) && "an operation name is registered by one module only");
  // Copied before the name is moved into the map, since the wrapper needs it for its panic
  // reports.
  std::string label = name;
  [[maybe_unused]] const bool added =
      handlers_
          .emplace(std::move(name),
                   [this, label, body = std::move(body)](const OperationArgs& args) {
                     AnswerThen result;
                     // The whole result is stored in `result` while only the answer passes through
                     // the guard. If the body throws, that assignment never happens, so `then`
                     // stays empty and a failed operation leaves no follow-up work.
                     result.answer = runGuarded(label, [&] { return (result = body(args)).answer; }, reportPanic_);
                     // The follow-up gets a guard of its own because it runs after runCaught() has
                     // returned. The comma expression supplies the JSON value the guard's
                     // signature demands; it is discarded.
                     if (result.then)
                       result.then = [this, label, then = std::move(result.then)] {
                         runGuarded(label, [&] { return then(), nlohmann::json(); }, reportPanic_);
                       };
                     return result;
                   })
          .second;
  assert(added && "an operation name is registered by one module only");
}

void OperationTable::addGuarded(std::string name, OperationHandler body) {
  std::string label = name;
  // An ArgumentError passes through this guard and is answered by runCaught() with its own
  // message, without a panic report.
  add(std::move(name), [this, label, body = std::move(body)](const OperationArgs& args) {
    return runGuarded(label, [&] { return body(args); }, reportPanic_);
  });
}

void OperationTable::addText(std::string name, TextOperationHandler handler) {
  assert(!handlers_.contains(name) && "an operation name is registered by one module only");
  [[maybe_unused]] const bool added = textHandlers_.emplace(std::move(name), std::move(handler)).second;
  assert(added && "an operation name is registered by one module only");
}

void OperationTable::addGuardedText(std::string name, TextOperationHandler body) {
  std::string label = name;
  addText(std::move(name), [this, label, body = std::move(body)](const OperationArgs& args) {
    // Filled from inside the body's lambda, because runGuarded() can only return JSON.
    std::string text;
    // The guard answers null when the body ran to its end, else the failure.
    const nlohmann::json failure = runGuarded(label, [&] { return text = body(args), nlohmann::json(); }, reportPanic_);
    return failure.is_null() ? text : answerText(failure);
  });
}

std::vector<std::string> OperationTable::names() const {
  std::vector<std::string> out;
  out.reserve(handlers_.size() + textHandlers_.size());
  for (const auto& [name, handler] : handlers_) out.push_back(name);
  for (const auto& [name, handler] : textHandlers_) out.push_back(name);
  // Each map is ordered by itself, but the two runs placed end to end are not: "b", "d" followed
  // by "a" still needs sorting.
  std::sort(out.begin(), out.end());
  return out;
}

// Runs `run` with the arguments, turning every failure into its answer.
template <class Run>
auto OperationTable::runCaught(std::string_view name, const nlohmann::json& args, Run run) const {
  using Answer = decltype(run(std::declval<const OperationArgs&>()));
  // The return type of `run` decides the form of a failure: serialized text for text handlers, an
  // AnswerThen without follow-up for the others.
  const auto failure = [](const std::string& message) {
    if constexpr (std::is_same_v<Answer, std::string>) return answerText(errorResult(message));
    else return AnswerThen{errorResult(message), {}};
  };
  // Checked before OperationArgs is built, as its readers index an array. An operation without
  // arguments therefore still needs [], not null.
  if (!args.is_array()) return failure(argumentsNotArrayMessage(name));
  try {
    return run(OperationArgs(name, args));
  } catch (const ArgumentError& e) {
    // This message is written for the caller and goes out as it is; the handlers below log the
    // detail and answer with a fixed text.
    return failure(e.what());
  } catch (const std::exception& e) {
    // Unguarded operations must still never take the process down.
    fileLogger().Error(std::string(name) + " failed: " + e.what());
    return failure("internal error");
  } catch (...) {
    fileLogger().Error(std::string(name) + " failed");
    return failure("internal error");
  }
}

AnswerThen OperationTable::answerThen(std::string_view name, const nlohmann::json& args) const {
  if (const auto it = handlers_.find(name); it != handlers_.end())
    return runCaught(name, args, [&](const OperationArgs& a) { return it->second(a); });
  // This cannot recurse without end: callTextThen() finds the same name in the text map and
  // returns before it would reach answerThen().
  if (textHandlers_.contains(name)) {
    // Callers that want a tree (tests, the headless command) read the text back.
    auto tree = nlohmann::json::parse(callText(name, args), nullptr, false);
    // parse() was told not to throw, so malformed text arrives as a discarded value and is
    // answered as an error.
    return {tree.is_discarded() ? errorResult("internal error") : std::move(tree), {}};
  }
  return {errorResult(unknownOperationMessage(name)), {}};
}

nlohmann::json OperationTable::call(std::string_view name, const nlohmann::json& args) const {
  auto [answer, then] = answerThen(name, args);
  if (then) then();
  return answer;
}

std::string OperationTable::callText(std::string_view name, const nlohmann::json& args) const {
  std::string text;
  // The callback runs before callTextThen() returns, so it may capture the local by reference.
  callTextThen(name, args, [&](std::string answer) { text = std::move(answer); });
  return text;
}

void OperationTable::callTextThen(std::string_view name, const nlohmann::json& args,
                                  const std::function<void(std::string)>& answer) const {
  if (const auto it = textHandlers_.find(name); it != textHandlers_.end()) {
    answer(runCaught(name, args, [&](const OperationArgs& a) { return it->second(a); }));
    return;
  }
  // Unknown names come this way too; answerThen() gives them an error and an empty `then`.
  auto [tree, then] = answerThen(name, args);
  answer(answerText(tree));
  if (then) then();
}

}  // namespace mathloom
