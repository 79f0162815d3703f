#pragma once
// The error-report module: panics caught by operation guards are recorded
// here; queued anonymous reports and their delivery come with their own work.

#include <string>

namespace mathloom {

struct Services;

// Records a failure caught by an operation guard: the line
// "panic in <operation>: <value>" at level PANIC.
void reportPanic(const std::string& operation, const std::string& value);

// Start-up: delivers queued error reports in the background.
void startReportFlusher(const Services& services);

}  // namespace mathloom
