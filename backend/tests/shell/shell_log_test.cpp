#include "shell/shell_log.h"

#include <glib.h>
#include <gtest/gtest.h>

#include "test_support.h"

namespace mathloom {
namespace {

class ShellLogTest : public testing::TempHomeTest {};

// GLib takes one log writer per process, so one test covers every level.

TEST_F(ShellLogTest, ShellMessagesReachTheAppLogFromTheThresholdUp) {
  routeShellLogging(LogLevel::Warning);
  g_log("Gtk", G_LOG_LEVEL_WARNING, "theme %s missing", "Adwaita");
  g_log("WebKit", G_LOG_LEVEL_CRITICAL, "assertion failed");
  g_log("Gtk", G_LOG_LEVEL_MESSAGE, "a message below the threshold");
  g_log("Gtk", G_LOG_LEVEL_DEBUG, "debug detail");
  g_print("printed always");
  const std::string log = testing::readText(data() / "logs" / "app.log");
  EXPECT_NE(log.find("[WARNING] Gtk: theme Adwaita missing"), std::string::npos) << log;
  EXPECT_NE(log.find("[ERROR] WebKit: assertion failed"), std::string::npos) << log;
  EXPECT_NE(log.find("[PRINT] printed always"), std::string::npos) << log;
  EXPECT_EQ(log.find("below the threshold"), std::string::npos) << log;
  EXPECT_EQ(log.find("debug detail"), std::string::npos) << log;
  EXPECT_EQ(shellLogThreshold(), LogLevel::Warning);  // this is not a development build
}

}  // namespace
}  // namespace mathloom
