#include "report/report.h"

#include "core/clock.h"
#include "kernel/folders.h"
#include "kernel/operation_table.h"
#include "kernel/services.h"
#include "kernel/version.h"
#include "platform/os_version.h"
#include "platform/stack_trace.h"
#include "report/reporter.h"
#include "store/preferences.h"

namespace mathloom {

std::unique_ptr<Reporter> makeReporter(const Services& services, PreferenceStore& preferences) {
  ReporterOptions options;
  options.queueFile = dataDir() / "pending-reports.json";
  options.logPath = appLogPath();
  options.logsDir = appLogPath().parent_path();
  options.origin = {appVersion(), std::string(buildArch()), releaseChannel(), "", std::string(buildPlatform()),
                    platform::osVersionString()};
  options.endpoint = {reportingBaseUrl()};
  options.preferences = {
      [] { return loadPreferences().reportingEnabled(); },
      [] { return loadPreferences().installId; },
      [&preferences](bool enabled) {
        changePreferences(preferences, [enabled](Preferences& p) { p.errorReportingEnabled = enabled; });
      },
  };
  options.runInBackground = [&tasks = services.tasks](std::function<void(std::stop_token)> task) {
    tasks.run(std::move(task));
  };
  options.now = [&clock = services.clock] { return formatLocalRfc3339(clock.now()); };
  return std::make_unique<Reporter>(std::move(options));
}

void registerReportOperations(OperationTable& table, Reporter& reporter) {
  table.add("ReportError", [&reporter](const OperationArgs& args) { return reporter.reportError(args.object(0)); });
  table.add("SetErrorReporting",
            [&reporter](const OperationArgs& args) { return reporter.setErrorReporting(args.boolean(0)); });
  table.add("SendDiagnostics", [&reporter](const OperationArgs&) { return reporter.sendDiagnostics(); });
}

void startReportFlusher(const Services& services, Reporter& reporter) {
  services.tasks.run([&reporter](std::stop_token stop) { runFlushSchedule(reporter, stop); });
}

void reportPanic(const std::string& operation, const std::string& value) {
  fileLogger().write(LogLevel::Panic, "panic in " + operation + ": " + value);
}

PanicReporter panicReporterFor(Reporter& reporter) {
  return [&reporter](const std::string& operation, const std::string& value) {
    reportPanic(operation, value);
    // Called from the guard's catch: the trace of the throw is still noted.
    std::string stack = platform::lastThrowTraceOnThisThread();
    if (stack.empty()) stack = platform::currentStackTrace();
    reporter.queueReport(std::string(kBackendFeature) + ".panic", "ipc", "panic in " + operation + ": " + value, stack);
  };
}

void reportLogEntry(Reporter& reporter, LogLevel level, const std::string& message) {
  std::string_view kind;
  switch (level) {
    case LogLevel::Warning: kind = "warning"; break;
    case LogLevel::Error: kind = "error"; break;
    case LogLevel::Fatal: kind = "fatal"; break;
    default: return;
  }
  reporter.queueReport(kind, kBackendFeature, message);
}

}  // namespace mathloom
