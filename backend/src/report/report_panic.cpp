#include "report/report_panic.h"

#include "log/file_logger.h"

namespace mathloom {

void reportPanic(const std::string& operation, const std::string& value) {
  fileLogger().write(LogLevel::Panic, "panic in " + operation + ": " + value);
  // The anonymous report for the panic is queued here once reports exist.
}

}  // namespace mathloom
