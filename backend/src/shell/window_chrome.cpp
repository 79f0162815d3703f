/*
 * Draws the logo with cairo at several sizes and hands the results to GTK as the icon of one
 * window and the default for the others. Separately, it hooks the web view's "context-menu" signal
 * and prunes each menu just before it is shown. The two halves share no state and can be called in
 * either order.
 */
#include "shell/window_chrome.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <vector>

namespace mathloom {

namespace {

// The logo of the interface (ui/AppLogo.tsx): a blue rounded square with a
// white "M" stroke, drawn here so the icon needs no image loader.
GdkPixbuf* drawLogo(int size) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(surface);
  // All coordinates below are in a 32 by 32 grid. At size 64 the scale is 2, so the square from 1
  // to 31 covers pixels 2 to 62.
  cairo_scale(cr, size / 32.0, size / 32.0);
  const double x = 1, y = 1, w = 30, h = 30, r = 7;
  // Each arc starts where a straight line from the previous one ends, so the four corners alone
  // outline the square.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -G_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, G_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, G_PI / 2, G_PI);
  cairo_arc(cr, x + r, y + r, r, G_PI, 3 * G_PI / 2);
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, 0x3b / 255.0, 0x5b / 255.0, 0xdb / 255.0);
  cairo_fill(cr);
  cairo_move_to(cr, 8, 23);
  cairo_line_to(cr, 12, 9);
  cairo_line_to(cr, 16, 19);
  cairo_line_to(cr, 20, 9);
  cairo_line_to(cr, 24, 23);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_set_line_width(cr, 2.5);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  cairo_destroy(cr);
  // The pixbuf holds its own copy of the pixels, so the surface can go. The caller owns the
  // returned reference.
  GdkPixbuf* pixbuf = gdk_pixbuf_get_from_surface(surface, 0, 0, size, size);
  cairo_surface_destroy(surface);
  return pixbuf;
}

bool isNavigation(WebKitContextMenuAction action) {
  return action == WEBKIT_CONTEXT_MENU_ACTION_GO_BACK || action == WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD ||
         action == WEBKIT_CONTEXT_MENU_ACTION_STOP || action == WEBKIT_CONTEXT_MENU_ACTION_RELOAD;
}

gboolean onContextMenu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*, gpointer) {
  // Collected first and removed afterwards: removing an item while walking the menu's own list
  // would pull the current link from under the loop.
  std::vector<WebKitContextMenuItem*> navigation;
  for (GList* item = webkit_context_menu_get_items(menu); item; item = item->next) {
    auto* entry = WEBKIT_CONTEXT_MENU_ITEM(item->data);
    if (isNavigation(webkit_context_menu_item_get_stock_action(entry))) navigation.push_back(entry);
  }
  for (WebKitContextMenuItem* entry : navigation) webkit_context_menu_remove(menu, entry);
  // Separators left at either end divide nothing.
  while (webkit_context_menu_get_n_items(menu) > 0 &&
         webkit_context_menu_item_is_separator(webkit_context_menu_first(menu)))
    webkit_context_menu_remove(menu, webkit_context_menu_first(menu));
  // The count is tested again because the loop above may have emptied a menu made of separators
  // alone.
  while (webkit_context_menu_get_n_items(menu) > 0 &&
         webkit_context_menu_item_is_separator(webkit_context_menu_last(menu)))
    webkit_context_menu_remove(menu, webkit_context_menu_last(menu));
  return webkit_context_menu_get_n_items(menu) == 0;  // TRUE: nothing to show
}

}  // namespace

void setWindowIcon(GtkWindow* window) {
  GList* icons = nullptr;
  for (int size : {16, 32, 48, 64, 128, 256}) icons = g_list_append(icons, drawLogo(size));
  gtk_window_set_icon_list(window, icons);
  // GTK takes its own references in both calls, so freeing the list below drops only the ones made
  // here.
  gtk_window_set_default_icon_list(icons);
  g_list_free_full(icons, g_object_unref);
}

void keepNavigationOutOfContextMenus(WebKitWebView* view) {
  g_signal_connect(view, "context-menu", G_CALLBACK(onContextMenu), nullptr);
}

}  // namespace mathloom
