#pragma once
// Routes the shell's own messages (GLib, GTK, WebKit) into the application
// log, from `threshold` up; unconditional prints always go through.

#include "kernel/file_logger.h"

namespace mathloom {

void routeShellLogging(LogLevel threshold);

// Development builds log from info up, release builds from warning up.
LogLevel shellLogThreshold();

}  // namespace mathloom
