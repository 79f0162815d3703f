#include "update/update.h"

#include "kernel/operation_table.h"
#include "kernel/result.h"
#include "kernel/services.h"
#include "kernel/version.h"

namespace mathloom {

void registerUpdateOperations(OperationTable& table, const Services&) {
  table.add("GetAppVersion", [](const OperationArgs&) {
    return okResult({{"version", appVersion()}, {"platform", buildPlatform()}, {"arch", buildArch()}});
  });
}

// The update machinery is not built yet; these start-up steps have nothing to do.
void finishPendingUpdate(const Services&, bool) {}
void startUpdateChecker(const Services&) {}

}  // namespace mathloom
