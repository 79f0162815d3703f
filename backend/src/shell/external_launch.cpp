/*
 * Launches through a URI in both cases: a path is turned into a file URI first, so the two share
 * one launch and one error text.
 */
#include "shell/external_launch.h"

#include <gio/gio.h>

#include "shell/gobject_ptr.h"

namespace mathloom {

std::expected<void, std::string> openUriExternally(const std::string& uri) {
  GError* error = nullptr;
  if (g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error)) return {};
  // Copied before g_clear_error frees the text.
  std::string message = error ? error->message : "cannot open " + uri;
  g_clear_error(&error);
  return std::unexpected(message);
}

std::expected<void, std::string> openPathWithDefaultApp(const std::string& path) {
  const GObjectPtr<GFile> file(g_file_new_for_path(path.c_str()));
  const GCharPtr uri(g_file_get_uri(file.get()));
  return openUriExternally(uri.get());
}

}  // namespace mathloom
