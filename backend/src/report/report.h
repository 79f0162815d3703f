#pragma once
// The error-report module: anonymous reports of failures in both halves,
// kept in a queue file and delivered in the background, and the diagnostics
// upload. The composition root makes one Reporter (report/reporter.h),
// registers its operations, hands its panic reporter to the operation
// table's guard and its hook to the log, and starts its flusher.

#include <memory>
#include <string>

#include "kernel/file_logger.h"
#include "kernel/guard.h"

namespace mathloom {

struct Services;
class OperationTable;
class PreferenceStore;
class Reporter;

// The reporter of this process: the queue in the data folder, the
// configured endpoint, the preferences' switch and installation id.
std::unique_ptr<Reporter> makeReporter(const Services& services, PreferenceStore& preferences);

// ReportError, SetErrorReporting, SendDiagnostics.
void registerReportOperations(OperationTable& table, Reporter& reporter);

// Start-up: the flusher, 30 s after start and then every 10 minutes, on the
// root's task runner; it ends (a send in progress too) when the runner stops.
void startReportFlusher(const Services& services, Reporter& reporter);

// Writes the line "panic in <operation>: <value>" at level PANIC.
void reportPanic(const std::string& operation, const std::string& value);
// The guard's panic reporter: the line above, and a report of kind
// "backend.panic", feature "ipc", carrying the stack trace of the throw.
PanicReporter panicReporterFor(Reporter& reporter);

// One log entry's report: warnings, errors and fatal messages become reports
// of kind "warning", "error" or "fatal" and feature "backend". The log's hook
// (report/log_reports.h) calls it off the logging thread.
void reportLogEntry(Reporter& reporter, LogLevel level, const std::string& message);

}  // namespace mathloom
