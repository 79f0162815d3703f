#include "shell/desktop_shell.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "build_config.h"
#include "kernel/file_logger.h"
#include "platform/single_instance.h"
#include "shell/asset_catalog.h"
#include "shell/asset_scheme.h"
#include "shell/automation.h"
#include "shell/bridge.h"
#include "shell/bridge_message.h"
#include "shell/clipboard_permission.h"
#include "shell/gtk_shell_context.h"
#include "shell/shell_log.h"
#include "shell/startup_marks.h"
#include "shell/web_view_policy.h"
#include "shell/window_chrome.h"

namespace mathloom {

namespace {

constexpr int kWidth = 1280, kHeight = 800, kMinWidth = 800, kMinHeight = 600;

bool developmentBuild() { return !build_config::kDevServerUrl.empty(); }

// `make dev` hands the same token to the dev server, which writes it into the
// page it serves; every other build makes its own.
std::string bridgeTokenForThisRun() {
  if (developmentBuild()) {
    if (const char* given = std::getenv("MATHLOOM_BRIDGE_TOKEN"); given && *given) return given;
  }
  return newBridgeToken();
}

int startupFailure(const std::string& message) {
  std::printf("Error: %s\n", message.c_str());
  std::fflush(stdout);
  return 1;
}

GtkWidget* createWindow() {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "Mathloom");
  gtk_window_set_default_size(GTK_WINDOW(window), kWidth, kHeight);
  GdkGeometry limits{};
  limits.min_width = kMinWidth;
  limits.min_height = kMinHeight;
  gtk_window_set_geometry_hints(GTK_WINDOW(window), nullptr, &limits, GDK_HINT_MIN_SIZE);
  gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
  setWindowIcon(GTK_WINDOW(window));
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  return window;
}

// After the window closed: no task starts any more, and those still running
// finish while the main loop keeps turning, since they may wait for it (a
// reply to post, a dialog to answer, which the closing context refuses).
void finishRunningTasks(TaskRunner& tasks) {
  tasks.close();
  while (!tasks.waitIdle(std::chrono::milliseconds(10))) {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
  }
}

}  // namespace

int runDesktopShell(const ShellBackend& backend, const ShellOptions& options) {
  markStartup("shell");
  const auto lock = platform::acquireSingleInstanceLock(platform::singleInstanceLockPath());
  if (lock == platform::InstanceLock::HeldByAnother) return 0;  // the running instance stays as it is
  // Without a lock file (a read-only runtime folder) running beats refusing to start.
  if (!lock) fileLogger().Warning("single-instance lock unavailable: " + lock.error());

  routeShellLogging(shellLogThreshold());
  if (!gtk_init_check(nullptr, nullptr)) return startupFailure("cannot open the display");
  markStartup("display");

  // Held for the life of the process: the scheme handler, the bridge and the
  // navigation policy refer to them.
  static BridgeGrant grant{bridgeTokenForThisRun()};
  static const std::string devOrigin = developmentBuild() ? originOf(build_config::kDevServerUrl) : "";

  WebKitWebContext* context = webkit_web_context_new();
  registerAssetScheme(context, grant);
  askWhereToSaveDownloads(context);

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  installBridge(content, backend, grant.token);

  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager",
                                            content, "is-controlled-by-automation", options.automation ? TRUE : FALSE,
                                            nullptr));
  grant.view = view;
  WebKitSettings* settings = webkit_web_view_get_settings(view);
  // In-memory preview pages open after asynchronous work, past the click.
  webkit_settings_set_javascript_can_open_windows_automatically(settings, TRUE);
  webkit_settings_set_enable_developer_extras(settings, developmentBuild());
  applyWebViewPolicy(view, devOrigin);
  allowClipboardForAppPage(view, devOrigin);
  keepNavigationOutOfContextMenus(view);
  if (options.automation) allowAutomation(context, view);
  markStartup("web view");

  // The load starts the web process, whose start-up the first frame waits
  // for; the window (its icon drawn in six sizes) is made meanwhile.
  webkit_web_view_load_uri(view, developmentBuild() ? std::string(build_config::kDevServerUrl).c_str()
                                                    : appStartUri().c_str());
  GtkWidget* window = createWindow();
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  // window.close() from the page, or a driver ending its session, closes the app.
  g_signal_connect_swapped(view, "close", G_CALLBACK(gtk_widget_destroy), window);
  gtk_widget_show_all(window);
  markStartup("window shown");

  // Lives for the rest of the process: the backend keeps its address.
  auto* shellContext = new GtkShellContext(GTK_WINDOW(window), view);
  if (auto started = backend.services.tasks.run([&backend, shellContext](std::stop_token) {
        backend.startUp(shellContext);
        markStartup("backend started");
      });
      !started)
    return startupFailure(started.error());

  gtk_main();
  shellContext->close();
  finishRunningTasks(backend.services.tasks);
  return 0;
}

}  // namespace mathloom
