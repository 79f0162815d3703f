#pragma once

// The window's desktop finish: its icon, and context menus that hold only
// what a desktop application offers.

typedef struct _GtkWindow GtkWindow;
typedef struct _WebKitWebView WebKitWebView;

namespace mathloom {

/** Gives the window (and the dialogs it opens) the application's logo as its icon. */
void setWindowIcon(GtkWindow* window);

/**
 * Keeps the engine's navigation items (Back, Forward, Stop, Reload) out of
 * every context menu, leaving the text-editing ones; a menu with nothing
 * else in it is not shown at all.
 */
void keepNavigationOutOfContextMenus(WebKitWebView* view);

}  // namespace mathloom
