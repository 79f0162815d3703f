/*
 * The cold-start benchmark's yardstick: the least a WebKitGTK application
 * does before it shows something. It opens a window of the application's
 * size with a web view on a tiny page, and quits once the page's first frame
 * has been painted (the page says so from the task after its first animation
 * frame). The benchmark times it from process start to exit, beside the
 * application. Built by the benchmark only, never part of the application.
 */
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

static const char kPage[] =
    "<!doctype html><html><head><meta charset=\"utf-8\"><title>Yardstick</title></head>"
    "<body><p>A minimal page.</p><script>"
    "requestAnimationFrame(() => setTimeout(() => window.webkit.messageHandlers.painted.postMessage(''), 0));"
    "</script></body></html>";

static void on_painted(WebKitUserContentManager *manager, gpointer message, gpointer data) {
  (void)manager;
  (void)message;
  (void)data;
  gtk_main_quit();
}

int main(int argc, char **argv) {
  gtk_init(&argc, &argv);
  WebKitUserContentManager *manager = webkit_user_content_manager_new();
  g_signal_connect(manager, "script-message-received::painted", G_CALLBACK(on_painted), NULL);
  webkit_user_content_manager_register_script_message_handler(manager, "painted");

  GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 800);
  GtkWidget *view = webkit_web_view_new_with_user_content_manager(manager);
  gtk_container_add(GTK_CONTAINER(window), view);
  webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), kPage, "about:blank");
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
