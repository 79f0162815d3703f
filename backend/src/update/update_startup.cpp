#include "app/startup_steps.h"

namespace mathloom {

// The update machinery is not built yet; these start-up steps have nothing to do.
void cleanupStaleFiles() {}
void verifyPendingUpdate(App&) {}
void startUpdateChecker(App&) {}

}  // namespace mathloom
