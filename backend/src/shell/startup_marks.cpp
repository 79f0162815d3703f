/*
 * Keeps the first stamp of each name in a mutex-guarded JSON object and hands out copies.
 */
#include "shell/startup_marks.h"

#include <glib.h>

#include <mutex>
#include <string>

namespace mathloom {

namespace {

std::mutex gMarksMu;
nlohmann::json gMarks = nlohmann::json::object();

}  // namespace

void markStartup(std::string_view name) {
  // Read before locking, so waiting for the mutex does not delay the stamp.
  const double now = static_cast<double>(g_get_real_time()) / 1000.0;
  std::lock_guard lock(gMarksMu);
  const std::string key(name);
  if (!gMarks.contains(key)) gMarks[key] = now;
}

nlohmann::json startupMarks() {
  std::lock_guard lock(gMarksMu);
  return gMarks;
}

}  // namespace mathloom
