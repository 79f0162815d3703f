/*
 * The cold-start benchmark's yardstick: the least a WebKitGTK application
 * does to show the application's page. It opens a window of the
 * application's size with a web view on the built interface (the folder
 * given as its argument, served through a URI scheme of its own, as the
 * application serves its embedded copy). No backend is behind the page: its
 * calls reach a message handler of the bridge's name that never answers, so
 * the page shows what it shows before the library answers (without any
 * handler the page fails its calls at once, and what it then paints first
 * varies from run to run). Once the page
 * has painted its first contentful frame it prints its start-up marks on
 * one line, in the form the application's test build prints them, and
 * quits. Built by the benchmark only, never part of the application.
 *
 * usage: webview_yardstick <frontend/dist folder>
 */
#include <gtk/gtk.h>
#include <stdio.h>
#include <string.h>
#include <webkit2/webkit2.h>

static const char *gDist;
static GString *gMarks; /* "name": epoch ms, ... */

static void mark(const char *name) {
  g_string_append_printf(gMarks, "%s\"%s\":%.3f", gMarks->len ? "," : "", name, g_get_real_time() / 1000.0);
}

/* Reports the page's own timings, taken from the same entries the
 * application's page reads, once the first contentful paint is noted. */
static const char kReportFirstPaint[] =
    "new PerformanceObserver((list, observer) => {"
    "  if (!list.getEntriesByName('first-contentful-paint').length) return;"
    "  observer.disconnect();"
    "  const marks = {};"
    "  const [navigation] = performance.getEntriesByType('navigation');"
    "  if (navigation) marks['entry page received'] = navigation.responseEnd;"
    "  for (const entry of performance.getEntriesByType('resource'))"
    "    marks['loaded ' + entry.name.replace(/^.*\\//, '')] = entry.responseEnd;"
    "  for (const entry of [...performance.getEntriesByType('paint'), ...performance.getEntriesByType('mark')])"
    "    marks[entry.name] = entry.startTime;"
    "  window.webkit.messageHandlers.painted.postMessage(JSON.stringify({ timeOrigin: performance.timeOrigin, marks }));"
    "}).observe({ type: 'paint', buffered: true });";

static void on_painted(WebKitUserContentManager *manager, WebKitJavascriptResult *result, gpointer data) {
  (void)manager;
  (void)data;
  char *page = jsc_value_to_string(webkit_javascript_result_get_js_value(result));
  printf("startup marks {\"shell\":{%s},\"page\":%s}\n", gMarks->str, page);
  fflush(stdout);
  g_free(page);
  gtk_main_quit();
}

/* Keeps the call waiting for good: returning TRUE without a reply holds it. */
static gboolean on_call(WebKitUserContentManager *manager, JSCValue *message, WebKitScriptMessageReply *reply,
                        gpointer data) {
  (void)manager;
  (void)message;
  (void)data;
  webkit_script_message_reply_ref(reply);
  return TRUE;
}

static const char *media_type(const char *path) {
  static const char *const kTypes[][2] = {
      {".html", "text/html"}, {".js", "text/javascript"}, {".css", "text/css"},  {".svg", "image/svg+xml"},
      {".png", "image/png"},  {".woff2", "font/woff2"},   {".woff", "font/woff"}, {".ttf", "font/ttf"},
  };
  for (size_t i = 0; i < G_N_ELEMENTS(kTypes); i++) {
    if (g_str_has_suffix(path, kTypes[i][0])) return kTypes[i][1];
  }
  return "application/octet-stream";
}

static void serve(WebKitURISchemeRequest *request, gpointer data) {
  (void)data;
  const char *path = webkit_uri_scheme_request_get_path(request);
  while (*path == '/') path++;
  char *file = g_build_filename(gDist, *path ? path : "index.html", NULL);
  gchar *bytes = NULL;
  gsize length = 0;
  GError *error = NULL;
  if (strstr(path, "..") || !g_file_get_contents(file, &bytes, &length, &error)) {
    if (!error) error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not served");
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
    g_free(file);
    return;
  }
  char *name = g_strconcat("served ", path, NULL);
  mark(name);
  g_free(name);
  GInputStream *stream = g_memory_input_stream_new_from_data(bytes, (gssize)length, g_free);
  webkit_uri_scheme_request_finish(request, stream, (gint64)length, media_type(path));
  g_object_unref(stream);
  g_free(file);
}

int main(int argc, char **argv) {
  gMarks = g_string_new(NULL);
  mark("main");
  if (argc != 2) {
    fprintf(stderr, "usage: webview_yardstick <frontend/dist folder>\n");
    return 2;
  }
  gDist = argv[1];
  gtk_init(&argc, &argv);
  mark("display");

  WebKitWebContext *context = webkit_web_context_new();
  /* Secure like https and allowed to load module scripts, as the application's scheme. */
  WebKitSecurityManager *security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, "yardstick");
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "yardstick");
  webkit_web_context_register_uri_scheme(context, "yardstick", serve, NULL, NULL);

  WebKitUserContentManager *manager = webkit_user_content_manager_new();
  g_signal_connect(manager, "script-message-received::painted", G_CALLBACK(on_painted), NULL);
  webkit_user_content_manager_register_script_message_handler(manager, "painted");
  g_signal_connect(manager, "script-message-with-reply-received::mathloom", G_CALLBACK(on_call), NULL);
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, "mathloom", NULL);
  WebKitUserScript *script =
      webkit_user_script_new(kReportFirstPaint, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, NULL, NULL);
  webkit_user_content_manager_add_script(manager, script);
  webkit_user_script_unref(script);

  GtkWidget *view =
      GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", manager, NULL));
  mark("web view");
  GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 800);
  gtk_container_add(GTK_CONTAINER(window), view);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "yardstick://app/index.html#/");
  gtk_widget_show_all(window);
  mark("window shown");
  gtk_main();
  return 0;
}
