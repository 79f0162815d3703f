#include "store/library_status.h"

#include <unordered_set>

#include "kernel/result.h"
#include "platform/files.h"

namespace mathloom {
namespace {

using Json = nlohmann::json;

Json optionalText(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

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

Json libraryAnswer(const Library& library) {
  Json folders = Json::array();
  for (const auto& f : library.folders) {
    Json entry = {{"id", f.id}, {"name", f.name}, {"parentId", optionalText(f.parentId)}};
    if (!f.updatedAt.empty()) entry["updatedAt"] = f.updatedAt;
    folders.push_back(std::move(entry));
  }
  // Built member by member: with thousands of notes the general initialiser
  // form of the JSON library costs more than everything else here.
  Json files = Json::array();
  auto& list = files.get_ref<Json::array_t&>();
  list.reserve(library.files.size());
  const MissingCheck isMissing;
  for (const auto& f : library.files) {
    Json entry(Json::value_t::object);
    auto& members = entry.get_ref<Json::object_t&>();
    members.emplace("id", f.id);
    members.emplace("name", f.name);
    members.emplace("path", f.path);
    members.emplace("folderId", optionalText(f.folderId));
    members.emplace("addedAt", f.addedAt);
    members.emplace("lastOpenedAt", f.lastOpenedAt);
    members.emplace("preview", f.preview);
    members.emplace("missing", isMissing(f.path));
    list.push_back(std::move(entry));
  }
  return okResult({{"folders", std::move(folders)}, {"files", std::move(files)}});
}

}  // namespace mathloom
