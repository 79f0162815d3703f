/*
 * Connects WebKit's signals to the navigation rules and to the save dialog. Navigations and
 * requests for new windows both pass through judge, whose verdict lets them proceed, sends the
 * address to the system browser or drops it. A popup that is allowed gets the same handlers as its
 * opener, so the rules hold for windows it opens in turn. Downloads are hooked on the web context
 * instead, and each asks for its destination when WebKit needs one.
 */
#include "shell/web_view_policy.h"

#include "kernel/file_logger.h"
#include "shell/external_launch.h"
#include "shell/file_dialogs.h"
#include "shell/gobject_ptr.h"
#include "shell/navigation_rules.h"

namespace mathloom {

namespace {

const std::string& devOriginOf(gpointer data) { return *static_cast<const std::string*>(data); }

NavigationVerdict judge(WebKitNavigationAction* action, const std::string& devOrigin) {
  WebKitURIRequest* request = webkit_navigation_action_get_request(action);
  const char* uri = webkit_uri_request_get_uri(request);
  // A missing address is judged as an empty string, which matches no web scheme.
  return classifyNavigation(uri ? uri : "", webkit_navigation_action_is_user_gesture(action), devOrigin);
}

// Call only after an OpenExternally verdict: that proves the address is present and starts with a
// web or mail scheme.
void openOutside(WebKitNavigationAction* action) {
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (auto opened = openUriExternally(uri); !opened) fileLogger().Warning("open in browser failed: " + opened.error());
}

gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer data) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;  // WebKit's own handling
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  switch (judge(action, devOriginOf(data))) {
    case NavigationVerdict::Allow: webkit_policy_decision_use(decision); break;
    case NavigationVerdict::OpenExternally:
      openOutside(action);
      webkit_policy_decision_ignore(decision);
      break;
    case NavigationVerdict::Refuse: webkit_policy_decision_ignore(decision); break;
  }
  // TRUE tells WebKit the decision has been made here, so its default handler does not run as
  // well.
  return TRUE;
}

// Declared early because attach connects onCreate, and onCreate calls attach for the new view.
GtkWidget* onCreate(WebKitWebView* opener, WebKitNavigationAction* action, gpointer data);

void showPopup(WebKitWebView*, gpointer window) { gtk_widget_show_all(GTK_WIDGET(window)); }

void closePopup(WebKitWebView*, gpointer window) { gtk_widget_destroy(GTK_WIDGET(window)); }

void titlePopup(WebKitWebView* view, GParamSpec*, gpointer window) {
  const char* title = webkit_web_view_get_title(view);
  gtk_window_set_title(GTK_WINDOW(window), title && *title ? title : "Mathloom");
}

// The handlers keep a pointer to devOrigin, not a copy, so the string must outlive the view and
// every popup descended from it.
void attach(WebKitWebView* view, const std::string& devOrigin) {
  gpointer data = const_cast<std::string*>(&devOrigin);
  g_signal_connect(view, "decide-policy", G_CALLBACK(onDecidePolicy), data);
  g_signal_connect(view, "create", G_CALLBACK(onCreate), data);
}

GtkWidget* onCreate(WebKitWebView* opener, WebKitNavigationAction* action, gpointer data) {
  const std::string& devOrigin = devOriginOf(data);
  switch (judge(action, devOrigin)) {
    // Returning nullptr tells WebKit that no view was created for the request.
    case NavigationVerdict::OpenExternally: openOutside(action); return nullptr;
    case NavigationVerdict::Refuse: return nullptr;
    case NavigationVerdict::Allow: break;
  }
  // Related, so that an in-memory (blob) page of the opener can load. The
  // entry page never hands such a view the bridge token (see BridgeGrant),
  // so any call it tries is refused.
  auto* view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_related_view(opener));
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "Mathloom");
  gtk_window_set_default_size(GTK_WINDOW(window), 1024, 768);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  // The window stays hidden until WebKit reports the view ready, and closing the page from script
  // destroys window and view together.
  g_signal_connect(view, "ready-to-show", G_CALLBACK(showPopup), window);
  g_signal_connect(view, "close", G_CALLBACK(closePopup), window);
  g_signal_connect(view, "notify::title", G_CALLBACK(titlePopup), window);
  attach(view, devOrigin);
  return GTK_WIDGET(view);
}

gboolean onDecideDestination(WebKitDownload* download, gchar* suggestedName, gpointer) {
  WebKitWebView* view = webkit_download_get_web_view(download);
  // For a view outside any window GTK returns the topmost widget, which need not be a window,
  // hence the type check before it becomes the dialog's parent.
  GtkWidget* top = view ? gtk_widget_get_toplevel(GTK_WIDGET(view)) : nullptr;
  FileDialogOptions options;
  options.title = "Save File";
  options.defaultFilename = suggestedName ? suggestedName : "";
  auto chosen = runFileDialog(top && GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr, FileDialogKind::Save, options);
  // A dialog error and an empty path, meaning cancelled, both end the download.
  if (!chosen || chosen->empty()) {
    webkit_download_cancel(download);
    return TRUE;
  }
  // The destination is handed over as a URI, so the chosen path is converted first.
  const GCharPtr uri(g_filename_to_uri(chosen->c_str(), nullptr, nullptr));
  webkit_download_set_allow_overwrite(download, TRUE);  // the dialog already asked
  webkit_download_set_destination(download, uri.get());
  return TRUE;
}

void onDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer) {
  // Connected as the download starts, before WebKit asks where the file should go.
  g_signal_connect(download, "decide-destination", G_CALLBACK(onDecideDestination), nullptr);
}

}  // namespace

void applyWebViewPolicy(WebKitWebView* view, const std::string& devOrigin) { attach(view, devOrigin); }

void askWhereToSaveDownloads(WebKitWebContext* context) {
  g_signal_connect(context, "download-started", G_CALLBACK(onDownloadStarted), nullptr);
}

}  // namespace mathloom
