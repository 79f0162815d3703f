#include "app/startup_steps.h"

namespace mathloom {

// Error reports are not queued yet, so there is nothing to flush.
void startReportFlusher(App&) {}

}  // namespace mathloom
