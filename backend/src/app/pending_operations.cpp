/*
 * Gives each name in kPending a handler that answers notImplementedResult(); the list is empty, so
 * the call currently adds nothing to the table.
 */
#include "app/pending_operations.h"

#include <array>
#include <string>
#include <string_view>

#include "kernel/operation_table.h"
#include "kernel/result.h"

namespace mathloom {
namespace {

constexpr std::array<std::string_view, 0> kPending = {
};

}  // namespace

void registerPendingOperations(OperationTable& table) {
  for (const auto name : kPending) {
    table.add(std::string(name), [](const OperationArgs&) { return notImplementedResult(); });
  }
}

}  // namespace mathloom
