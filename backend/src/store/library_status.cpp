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

}  // namespace

std::string libraryAnswerText(const Library& library) {
  std::string out;
  std::size_t size = 64;
  for (const auto& f : library.folders) size += 96 + f.id.size() + f.name.size();
  for (const auto& f : library.files) size += 160 + f.id.size() + f.name.size() + f.path.size() + f.preview.size();
  out.reserve(size + size / 16);  // room for escapes
  const auto text = [&](std::string_view key, std::string_view value) {
    appendAnswerString(out, key);
    out += ':';
    appendAnswerString(out, value);
  };
  const auto optional = [&](std::string_view key, const std::optional<std::string>& value) {
    appendAnswerString(out, key);
    out += ':';
    if (value) appendAnswerString(out, *value);
    else out += "null";
  };
  out += R"({"success":true,"folders":[)";
  for (std::size_t i = 0; i < library.folders.size(); ++i) {
    const auto& f = library.folders[i];
    out += i ? ",{" : "{";
    text("id", f.id);
    out += ',';
    text("name", f.name);
    out += ',';
    optional("parentId", f.parentId);
    if (!f.updatedAt.empty()) {
      out += ',';
      text("updatedAt", f.updatedAt);
    }
    out += '}';
  }
  out += R"(],"files":[)";
  const MissingCheck isMissing;
  for (std::size_t i = 0; i < library.files.size(); ++i) {
    const auto& f = library.files[i];
    out += i ? ",{" : "{";
    text("id", f.id);
    out += ',';
    text("name", f.name);
    out += ',';
    text("path", f.path);
    out += ',';
    optional("folderId", f.folderId);
    out += ',';
    text("addedAt", f.addedAt);
    out += ',';
    text("lastOpenedAt", f.lastOpenedAt);
    out += ',';
    text("preview", f.preview);
    out += isMissing(f.path) ? R"(,"missing":true})" : R"(,"missing":false})";
  }
  out += "]}";
  return out;
}

}  // namespace mathloom
