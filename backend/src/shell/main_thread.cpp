/*
 * Hands closures to GLib's default main context and tells whether the calling thread owns it.
 */
#include "shell/main_thread.h"

#include <glib.h>

#include <memory>

namespace mathloom {

void postToMainThread(std::function<void()> task) {
  auto* heldTask = new std::function<void()>(std::move(task));
  // Default priority runs tasks ahead of GTK's redraws; the destroy notify frees the heap copy.
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      heldTask, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

bool onMainThread() { return g_main_context_is_owner(g_main_context_default()); }

}  // namespace mathloom
