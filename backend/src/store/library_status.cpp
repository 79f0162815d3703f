#include "store/library_status.h"

#include <sys/stat.h>

#include "app/result.h"

namespace mathloom {
namespace {

using Json = nlohmann::json;

Json optionalText(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

bool isMissing(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) != 0;
}

}  // namespace

Json libraryAnswer(const Library& library) {
  Json folders = Json::array();
  for (const auto& f : library.folders) {
    Json entry = {{"id", f.id}, {"name", f.name}, {"parentId", optionalText(f.parentId)}};
    if (!f.updatedAt.empty()) entry["updatedAt"] = f.updatedAt;
    folders.push_back(std::move(entry));
  }
  Json files = Json::array();
  for (const auto& f : library.files) {
    files.push_back({{"id", f.id},
                     {"name", f.name},
                     {"path", f.path},
                     {"folderId", optionalText(f.folderId)},
                     {"addedAt", f.addedAt},
                     {"lastOpenedAt", f.lastOpenedAt},
                     {"preview", f.preview},
                     {"missing", isMissing(f.path)}});
  }
  return okResult({{"folders", std::move(folders)}, {"files", std::move(files)}});
}

}  // namespace mathloom
