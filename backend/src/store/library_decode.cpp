// Reading the index text into its records. The shape is strict: a member of
// the wrong type makes the whole index unreadable, so that loading moves it
// aside instead of silently dropping what it could not understand.

#include "core/json_reader.h"
#include "store/library.h"

namespace mathloom {
namespace {

using Json = nlohmann::json;
using Failure = std::unexpected<std::string>;

Failure wrongType(std::string_view where, std::string_view key, std::string_view expected) {
  return Failure(std::string(where) + " \"" + std::string(key) + "\" must be " + std::string(expected));
}

// A text member; null and absence read as the empty text.
bool readText(const Json& entry, std::string_view key, std::string& target) {
  const auto it = entry.find(key);
  if (it == entry.end() || it->is_null()) return true;
  if (!it->is_string()) return false;
  target = it->get<std::string>();
  return true;
}

// A text-or-null member; null and absence read as none.
bool readOptionalText(const Json& entry, std::string_view key, std::optional<std::string>& target) {
  const auto it = entry.find(key);
  if (it == entry.end() || it->is_null()) return true;
  if (!it->is_string()) return false;
  target = it->get<std::string>();
  return true;
}

std::expected<LibraryFolder, std::string> decodeFolder(const Json& entry) {
  if (!entry.is_object()) return Failure("a folder entry must be an object");
  LibraryFolder f;
  if (!readText(entry, "id", f.id)) return wrongType("folder", "id", "a string");
  if (!readText(entry, "name", f.name)) return wrongType("folder", "name", "a string");
  if (!readOptionalText(entry, "parentId", f.parentId)) return wrongType("folder", "parentId", "a string or null");
  if (!readText(entry, "updatedAt", f.updatedAt)) return wrongType("folder", "updatedAt", "a string");
  return f;
}

std::expected<LibraryFile, std::string> decodeFile(const Json& entry) {
  if (!entry.is_object()) return Failure("a file entry must be an object");
  LibraryFile f;
  if (!readText(entry, "id", f.id)) return wrongType("file", "id", "a string");
  if (!readText(entry, "name", f.name)) return wrongType("file", "name", "a string");
  if (!readText(entry, "path", f.path)) return wrongType("file", "path", "a string");
  if (!readOptionalText(entry, "folderId", f.folderId)) return wrongType("file", "folderId", "a string or null");
  if (!readText(entry, "addedAt", f.addedAt)) return wrongType("file", "addedAt", "a string");
  if (!readText(entry, "lastOpenedAt", f.lastOpenedAt)) return wrongType("file", "lastOpenedAt", "a string");
  if (!readText(entry, "preview", f.preview)) return wrongType("file", "preview", "a string");
  return f;
}

template <class Entry, class Decode>
std::expected<std::vector<Entry>, std::string> decodeList(const Json& index, std::string_view key, Decode decode) {
  std::vector<Entry> entries;
  const auto it = index.find(key);
  if (it == index.end() || it->is_null()) return entries;
  if (!it->is_array()) return Failure("\"" + std::string(key) + "\" must be an array");
  entries.reserve(it->size());
  for (const auto& item : *it) {
    auto entry = decode(item);
    if (!entry) return Failure(entry.error());
    entries.push_back(std::move(*entry));
  }
  return entries;
}

}  // namespace

std::expected<Library, std::string> decodeLibrary(std::string_view text) {
  auto parsed = parseJson(text);
  if (!parsed) return Failure(parsed.error());
  Library library;
  if (parsed->is_null()) return library;
  if (!parsed->is_object()) return Failure("the index must be a JSON object");
  auto folders = decodeList<LibraryFolder>(*parsed, "folders", decodeFolder);
  if (!folders) return Failure(folders.error());
  auto files = decodeList<LibraryFile>(*parsed, "files", decodeFile);
  if (!files) return Failure(files.error());
  library.folders = std::move(*folders);
  library.files = std::move(*files);
  return library;
}

}  // namespace mathloom
