/*
 * Installs a GLib log writer and a print handler that pass text to the file logger. A structured
 * message is mapped to a LogLevel, dropped if it is below the shared threshold, and otherwise
 * logged with its domain in front. The print handler skips the threshold.
 */
#include "shell/shell_log.h"

#include <glib.h>

#include <atomic>
#include <string>

#include "build_config.h"

namespace mathloom {

namespace {

std::atomic<LogLevel> gThreshold{LogLevel::Warning};

// The flags are a bit mask that can hold several bits, so the most severe level is tested first.
LogLevel levelOf(GLogLevelFlags flags) {
  if (flags & G_LOG_LEVEL_ERROR) return LogLevel::Fatal;
  if (flags & G_LOG_LEVEL_CRITICAL) return LogLevel::Error;
  if (flags & G_LOG_LEVEL_WARNING) return LogLevel::Warning;
  if (flags & (G_LOG_LEVEL_MESSAGE | G_LOG_LEVEL_INFO)) return LogLevel::Info;
  return LogLevel::Debug;
}

void logAt(LogLevel level, const std::string& message) {
  FileLogger& log = fileLogger();
  switch (level) {
    case LogLevel::Fatal: log.Fatal(message); break;
    case LogLevel::Error: log.Error(message); break;
    case LogLevel::Warning: log.Warning(message); break;
    case LogLevel::Info: log.Info(message); break;
    default: log.Debug(message); break;
  }
}

GLogWriterOutput writeToAppLog(GLogLevelFlags flags, const GLogField* fields, gsize count, gpointer) {
  const LogLevel level = levelOf(flags);
  if (level < gThreshold.load()) return G_LOG_WRITER_HANDLED;
  std::string domain;
  std::string message;
  for (gsize i = 0; i < count; ++i) {
    const std::string_view key = fields[i].key;
    // A length of -1 marks a null-terminated string; other fields may be binary and must not be
    // read as text.
    if (fields[i].length != -1 || !fields[i].value) continue;  // only text fields
    if (key == "GLIB_DOMAIN") domain = static_cast<const char*>(fields[i].value);
    if (key == "MESSAGE") message = static_cast<const char*>(fields[i].value);
  }
  logAt(level, domain.empty() ? message : domain + ": " + message);
  return G_LOG_WRITER_HANDLED;
}

}  // namespace

LogLevel shellLogThreshold() {
  return build_config::kDevServerUrl.empty() ? LogLevel::Warning : LogLevel::Info;
}

// Call once per process, since GLib accepts only one writer function. The threshold is stored
// first, so the writer's first message already meets it.
void routeShellLogging(LogLevel threshold) {
  gThreshold.store(threshold);
  g_log_set_writer_func(writeToAppLog, nullptr, nullptr);
  g_set_print_handler([](const gchar* text) { fileLogger().Print(text); });
}

}  // namespace mathloom
