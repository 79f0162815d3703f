/*
 * Decides whether a path may serve as a note by resolving both it and the data folder to canonical
 * form and comparing the two.
 */
#include "store/note_paths.h"

#include "kernel/folders.h"
#include "platform/files.h"
#include "store/document.h"

namespace mathloom {

std::expected<void, std::string> checkNotePath(std::string_view path) {
  if (auto text = platform::checkPathText(path); !text) return text;
  if (path.empty()) return {};
  std::error_code ec;
  const fs::path resolved = fs::weakly_canonical(fs::absolute(fs::path(path), ec), ec);
  if (ec) return {};  // left to the read or write itself to answer
  const fs::path data = fs::weakly_canonical(fs::absolute(dataDir(), ec), ec);
  if (ec) return {};
  // With data folder /d, /d/a/x.json gives a/x.json (inside) and /e/x gives ../e/x (outside). An
  // empty result, as between different roots, counts as outside.
  const fs::path inside = resolved.lexically_relative(data);
  const bool inDataFolder = !inside.empty() && *inside.begin() != "..";
  if (inDataFolder && resolved.extension() != kDocumentExtension)
    return std::unexpected("cannot use " + std::string(path) + " as a note: it is one of the application's own files");
  return {};
}

}  // namespace mathloom
