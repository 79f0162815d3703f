#include "report/report.h"

#include "kernel/file_logger.h"
#include "kernel/services.h"

namespace mathloom {

void reportPanic(const std::string& operation, const std::string& value) {
  fileLogger().write(LogLevel::Panic, "panic in " + operation + ": " + value);
  // The anonymous report for the panic is queued here once reports exist.
}

// Error reports are not queued yet, so there is nothing to flush.
void startReportFlusher(const Services&) {}

}  // namespace mathloom
