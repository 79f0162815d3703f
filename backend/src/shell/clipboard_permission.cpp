/*
 * Decides a clipboard request by the address the view shows when it arrives, so a page navigated
 * to later is judged on its own.
 */
#include "shell/clipboard_permission.h"

#include "shell/asset_catalog.h"

namespace mathloom {

namespace {

gboolean onPermissionRequest(WebKitWebView* view, WebKitPermissionRequest* request, gpointer data) {
  if (!WEBKIT_IS_CLIPBOARD_PERMISSION_REQUEST(request)) return FALSE;  // WebKit's own handling
  const std::string& devOrigin = *static_cast<const std::string*>(data);
  const char* uri = webkit_web_view_get_uri(view);
  const std::string_view page = uri ? uri : "";
  if (isAppOrigin(page) || isOnOrigin(page, devOrigin)) webkit_permission_request_allow(request);
  else webkit_permission_request_deny(request);
  // TRUE marks the request as handled here, so WebKit does not go on to its default answer.
  return TRUE;
}

}  // namespace

void allowClipboardForAppPage(WebKitWebView* view, const std::string& devOrigin) {
  g_signal_connect(view, "permission-request", G_CALLBACK(onPermissionRequest), const_cast<std::string*>(&devOrigin));
}

}  // namespace mathloom
