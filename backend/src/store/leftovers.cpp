/*
 * Clears out old temporary files in the data and files folders, then checks the documents on disk
 * against the library index. A file must pass both the name test and the age test to be removed.
 * The index is decoded directly rather than through loadLibrary, so a damaged one stays where it
 * is.
 */
#include "store/leftovers.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "kernel/file_logger.h"
#include "kernel/folders.h"
#include "platform/files.h"
#include "platform/regular_files.h"
#include "store/library.h"

namespace mathloom {
namespace {

bool allDigits(std::string_view text) {
  return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

// `name` is prefix + digits + suffix.
bool digitsBetween(std::string_view name, std::string_view prefix, std::string_view suffix) {
  // The length test keeps prefix and suffix from sharing characters and leaves at least one for
  // the digits: "library-.json.tmp" is refused, "library-7.json.tmp" passes.
  if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix)) return false;
  return allDigits(name.substr(prefix.size(), name.size() - prefix.size() - suffix.size()));
}

std::size_t removeStaleTemporaryFiles(const fs::path& dir, std::chrono::system_clock::time_point cutoff) {
  std::size_t removed = 0;
  for (const auto& name : platform::listRegularFiles(dir)) {
    if (!isOwnTemporaryName(name)) continue;
    const fs::path path = dir / name;
    const auto changed = platform::lastModified(path);
    // A file changed at the cutoff or later stays, since its write may still be running; so does
    // one whose time cannot be read.
    if (changed && *changed < cutoff && platform::removeFile(path)) ++removed;
  }
  return removed;
}

}  // namespace

bool isOwnTemporaryName(std::string_view name) {
  if (digitsBetween(name, "library-", ".json.tmp")) return true;
  if (!name.starts_with('.') || !name.ends_with(".tmp")) return false;
  const std::size_t dash = name.rfind('-');
  // In ".note.mathloom-42.tmp" the last dash is at 14 and leaves "-42.tmp" to check. A dash at 1
  // would mean an empty target name.
  return dash != std::string_view::npos && dash > 1 && digitsBetween(name.substr(dash), "-", ".tmp");
}

void cleanUpAfterKilledWrites(std::chrono::system_clock::time_point cutoff) {
  const std::size_t removed = removeStaleTemporaryFiles(dataDir(), cutoff) + removeStaleTemporaryFiles(libraryFilesDir(), cutoff);
  if (removed > 0) fileLogger().Info("removed " + std::to_string(removed) + " temporary files left by interrupted writes");

  // A damaged or unreadable index names nothing: then nothing can be told
  // about orphans, and listing every document would only mislead.
  const auto text = platform::readRegularFile(libraryIndexPath());
  if (!text) return;
  const auto library = decodeLibrary(*text);
  if (!library) return;
  std::unordered_set<std::string> named;
  for (const auto& file : library->files) named.insert(fs::path(file.path).filename().string());
  for (const auto& name : platform::listRegularFiles(libraryFilesDir())) {
    if (name.ends_with(".mathloom") && !named.contains(name))
      fileLogger().Info("document without a library entry: " + (libraryFilesDir() / name).string());
  }
}

}  // namespace mathloom
