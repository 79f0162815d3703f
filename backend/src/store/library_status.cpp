#include "store/library_status.h"

#include <unordered_set>

#include "core/json_writer.h"
#include "platform/files.h"

namespace mathloom {
namespace {

// Asks about each note's document. Most live in the files folder: one
// listing of that folder answers for all of them, instead of a query down
// the whole path for every one of thousands of notes.
class MissingCheck {
 public:
  MissingCheck() : filesDir_(libraryFilesDir().string()) {
    auto names = platform::listRegularFiles(filesDir_);
    present_.reserve(names.size());
    for (auto& name : names) present_.insert(std::move(name));
  }

  bool operator()(const std::string& path) const {
    // Such a path is never opened, whatever its text names.
    if (!platform::checkPathText(path)) return true;
    const std::string_view name = nameInFilesDir(path);
    if (!name.empty()) return !present_.contains(name);
    return !platform::fileExists(path);
  }

 private:
  // The file name when `path` is the files folder, "/", and a plain name.
  std::string_view nameInFilesDir(std::string_view path) const {
    if (path.size() <= filesDir_.size() + 1 || !path.starts_with(filesDir_) || path[filesDir_.size()] != '/') return {};
    const std::string_view name = path.substr(filesDir_.size() + 1);
    if (name.find('/') != std::string_view::npos || name == "." || name == "..") return {};
    return name;
  }

  struct Hash : std::hash<std::string_view> {
    using is_transparent = void;
  };
  std::string filesDir_;
  std::unordered_set<std::string, Hash, std::equal_to<>> present_;
};

// Members after an entry's first: `,"key":value`.
void appendText(std::string& out, std::string_view key, std::string_view value) {
  out += ',';
  appendAnswerString(out, key);
  out += ':';
  appendAnswerString(out, value);
}

void appendOptional(std::string& out, std::string_view key, const std::optional<std::string>& value) {
  if (value) return appendText(out, key, *value);
  out += ',';
  appendAnswerString(out, key);
  out += ":null";
}

// Opens an entry of a list and writes its id, its first member.
void beginEntry(std::string& out, std::string_view id) {
  out += out.empty() ? R"({"id":)" : R"(,{"id":)";
  appendAnswerString(out, id);
}

void appendFolder(std::string& out, const LibraryFolder& f) {
  beginEntry(out, f.id);
  appendText(out, "name", f.name);
  appendOptional(out, "parentId", f.parentId);
  if (!f.updatedAt.empty()) appendText(out, "updatedAt", f.updatedAt);
  out += '}';
}

void appendFile(std::string& out, const LibraryFile& f, bool missing) {
  beginEntry(out, f.id);
  appendText(out, "name", f.name);
  appendText(out, "path", f.path);
  appendOptional(out, "folderId", f.folderId);
  appendText(out, "addedAt", f.addedAt);
  appendText(out, "lastOpenedAt", f.lastOpenedAt);
  appendText(out, "preview", f.preview);
  out += missing ? R"(,"missing":true})" : R"(,"missing":false})";
}

}  // namespace

std::string libraryAnswerText() {
  std::string folders;
  std::string files;
  auto text = readIndexText();
  if (text && *text) {
    // The answer is about as long as the index.
    files.reserve((*text)->size() + (*text)->size() / 16);
    const MissingCheck isMissing;
    const bool read = visitIndex(
        **text, [&](const LibraryFolder& f) { appendFolder(folders, f); },
        [&](const LibraryFile& f) { appendFile(files, f, isMissing(f.path)); });
    if (!read) {
      // Read as an empty library, as loadLibrary does.
      folders.clear();
      files.clear();
      (void)setDamagedIndexAside();
    }
  }
  std::string out;
  out.reserve(48 + folders.size() + files.size());
  out += R"({"success":true,"folders":[)";
  out += folders;
  out += R"(],"files":[)";
  out += files;
  out += "]}";
  return out;
}

}  // namespace mathloom
