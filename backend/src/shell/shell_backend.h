#pragma once
// What the shell needs of the backend: the operations the page calls, the
// services (task runner, shell-context slot, events) and the start-up hook.
// The composition root fills it in; the shell never sees the root itself.

#include <functional>

#include "kernel/operation_table.h"
#include "kernel/services.h"

namespace mathloom {

struct ShellBackend {
  const OperationTable& operations;
  const Services& services;
  // Called once, on a task of its own, when the window exists.
  std::function<void(ShellContext*)> startUp;
};

}  // namespace mathloom
