// The operations with which the interface reads and changes the library.
// Each is one load-change-save cycle of the index under libMu.

#include "store/library_operations.h"

#include <mutex>
#include <set>

#include "core/json_writer.h"
#include "core/uuid.h"
#include "kernel/operation_table.h"
#include "kernel/result.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "platform/regular_files.h"
#include "store/document_file.h"
#include "store/library.h"
#include "store/library_change.h"
#include "store/library_status.h"
#include "store/preferences.h"
#include "store/store.h"

namespace mathloom {
namespace {

using Json = nlohmann::json;

constexpr std::string_view kFileNotFound = "File not found";

// Saves a changed index; a failed save is answered so that the caller learns
// the change did not happen (the old index stays whole).
std::optional<Json> saveFailure(const Library& library) {
  if (auto saved = saveLibrary(library); !saved) return errorResult(saved.error());
  return std::nullopt;
}

// Removes a note's document along with its entry. Only files inside the
// library's own folder are deleted, whatever path the index names: the
// file removed is the one checked, the files folder and the checked name.
void deleteDocument(const std::string& path) {
  if (const auto name = libraryDocumentName(path)) (void)platform::removeFile(libraryFilesDir() / *name);
}

std::string getLibrary(Store& store, const OperationArgs&) {
  platform::SharedFileLock lock(store.libMu, libraryIndexPath());
  return libraryAnswerText();
}

Json createFile(Store& store, const OperationArgs& args) {
  const std::string wanted = args.shortText(0, kMaxNameBytes);
  const auto folderId = args.optionalId(1);
  const std::string id = newUUID();
  platform::SharedFileLock lock(store.libMu, libraryIndexPath());
  auto library = loadLibraryForChange();
  if (!library) return errorResult(library.error());
  const std::string name = uniqueName(wanted, fileNamesIn(*library, folderId));
  const fs::path path = libraryDocumentPath(id);
  const Preferences prefs = loadPreferences();
  const std::string now = store.nowLocal();
  SaveFile doc{.version = 1,
               .fileId = id,
               .blocks = Json::array(),
               .settings = {.defaultFont = prefs.defaultFont, .skin = prefs.defaultSkin, .customColors = nullptr},
               .savedAt = now};
  if (auto written = writeDocumentFile(path, encodeDocumentRecord(doc)); !written) return errorResult(written.error());
  library->files.push_back({.id = id, .name = name, .path = path.string(), .folderId = folderId, .addedAt = now});
  if (auto failed = saveFailure(*library)) {
    (void)platform::removeFile(path);
    return *failed;
  }
  return okResult({{"fileId", id}, {"path", path.string()}});
}

Json createFolder(Store& store, const OperationArgs& args) {
  const std::string wanted = args.shortText(0, kMaxNameBytes);
  const auto parentId = args.optionalId(1);
  const std::string id = newUUID();
  return changeLibrary(store, [&](Library& library) {
    const std::string time = store.nowUtc();
    library.folders.push_back(
        {.id = id, .name = uniqueName(wanted, folderNamesIn(library, parentId)), .parentId = parentId, .updatedAt = time});
    return okResult({{"folderId", id}, {"updatedAt", time}});
  });
}

// Answered as text written straight from the document's tree: the note may
// carry megabytes of images.
std::string openFileFromLibrary(Store& store, const OperationArgs& args) {
  const std::string id = args.text(0);
  platform::SharedFileLock lock(store.libMu, libraryIndexPath());
  auto library = loadLibraryForChange();
  if (!library) return answerText(errorResult(library.error()));
  LibraryFile* entry = library->findFile(id);
  if (!entry) return answerText(errorResult("File not found in library"));
  auto doc = readDocumentFile(entry->path, kInvalidFileFormat);
  if (!doc) return answerText(errorResult(doc.error()));
  entry->lastOpenedAt = store.nowLocal();
  if (entry->preview.empty()) entry->preview = buildPreview(doc->blocks);
  // The note itself was read; failing to record when is not worth refusing it.
  (void)saveLibrary(*library);
  std::string out = R"({"success":true,"fileId":)";
  appendAnswerString(out, doc->fileId);
  out += R"(,"name":)";
  appendAnswerString(out, entry->name);
  out += R"(,"path":)";
  appendAnswerString(out, entry->path);
  out += R"(,"savedAt":)";
  appendAnswerString(out, doc->savedAt);
  out += R"(,"settings":)";
  appendAnswerValue(out, settingsJson(doc->settings));
  out += R"(,"blocks":)";
  appendAnswerValue(out, doc->blocks);
  out += '}';
  return out;
}

Json deleteFile(Store& store, const OperationArgs& args) {
  const std::string id = args.text(0);
  platform::SharedFileLock lock(store.libMu, libraryIndexPath());
  auto library = loadLibraryForChange();
  if (!library) return errorResult(library.error());
  std::optional<std::string> removedPath;
  std::erase_if(library->files, [&](const LibraryFile& f) {
    if (f.id != id) return false;
    removedPath = f.path;
    return true;
  });
  if (!removedPath) return errorResult(std::string(kFileNotFound));
  // The entry goes first: a crash in between leaves a stray file, never an
  // entry whose document is gone.
  if (auto failed = saveFailure(*library)) return *failed;
  deleteDocument(*removedPath);
  return okResult();
}

Json deleteFolder(Store& store, const OperationArgs& args) {
  const std::string id = args.text(0);
  platform::SharedFileLock lock(store.libMu, libraryIndexPath());
  auto library = loadLibraryForChange();
  if (!library) return errorResult(library.error());
  std::set<std::string> doomed{id};
  for (bool grew = true; grew;) {
    grew = false;
    for (const auto& f : library->folders)
      if (f.parentId && doomed.contains(*f.parentId) && doomed.insert(f.id).second) grew = true;
  }
  std::erase_if(library->folders, [&](const LibraryFolder& f) { return doomed.contains(f.id); });
  std::vector<std::string> documents;
  std::erase_if(library->files, [&](const LibraryFile& f) {
    if (!f.folderId || !doomed.contains(*f.folderId)) return false;
    documents.push_back(f.path);
    return true;
  });
  if (auto failed = saveFailure(*library)) return *failed;
  for (const auto& path : documents) deleteDocument(path);
  return okResult();
}

// Renaming one note among thousands replaces its name in the index text
// and keeps the rest byte for byte, rather than decoding and encoding every
// entry. An index this cannot use (unreadable, damaged, the note listed
// twice or not at all) takes the long way round, which also moves a damaged
// one aside.
Json renameFile(Store& store, const OperationArgs& args) {
  const std::string id = args.text(0);
  const std::string name = args.shortText(1, kMaxNameBytes);
  platform::SharedFileLock lock(store.libMu, libraryIndexPath());
  if (auto text = platform::readRegularFile(libraryIndexPath())) {
    const auto found = findIndexEntry(*text, id);
    if (found && *found && (*found)->nameEnd > (*found)->nameBegin) {
      if (auto saved = saveNameInIndex(*text, **found, name); !saved) return errorResult(saved.error());
      return okResult();
    }
  }
  return changeLibraryLocked([&](Library& library) {
    if (LibraryFile* entry = library.findFile(id)) entry->name = name;
    return okResult();
  });
}

Json renameFolder(Store& store, const OperationArgs& args) {
  const std::string id = args.text(0);
  const std::string name = args.shortText(1, kMaxNameBytes);
  return changeLibrary(store, [&](Library& library) {
    const std::string time = store.nowUtc();
    if (LibraryFolder* folder = library.findFolder(id)) {
      folder->name = name;
      folder->updatedAt = time;
    }
    return okResult({{"updatedAt", time}});
  });
}

Json copyFile(Store& store, const OperationArgs& args) {
  const std::string id = args.text(0);
  const auto folderId = args.optionalId(1);
  platform::SharedFileLock lock(store.libMu, libraryIndexPath());
  auto library = loadLibraryForChange();
  if (!library) return errorResult(library.error());
  const LibraryFile* source = library->findFile(id);
  if (!source) return errorResult(std::string(kFileNotFound));
  auto doc = readDocumentFile(source->path, kInvalidFileFormat);
  if (!doc) return errorResult(doc.error());
  const std::string newId = newUUID();
  const fs::path path = libraryDocumentPath(newId);
  doc->fileId = newId;
  if (auto written = writeDocumentFile(path, encodeDocumentRecord(*doc)); !written) return errorResult(written.error());
  const auto target = folderId ? folderId : source->folderId;
  LibraryFile copy{.id = newId,
                   .name = uniqueName(source->name + " (copy)", fileNamesIn(*library, target)),
                   .path = path.string(),
                   .folderId = target,
                   .addedAt = store.nowLocal(),
                   .preview = source->preview};
  library->files.push_back(std::move(copy));
  if (auto failed = saveFailure(*library)) {
    (void)platform::removeFile(path);
    return *failed;
  }
  return okResult({{"fileId", newId}});
}

Json relocateFile(Store& store, const OperationArgs& args) {
  const std::string id = args.text(0);
  const auto folderId = args.optionalId(1);
  return changeLibrary(store, [&](Library& library) {
    if (LibraryFile* entry = library.findFile(id)) entry->folderId = folderId;
    return okResult();
  });
}

// Whether `folderId` is `candidate` or one of its ancestors. The walk is
// bounded: an index edited elsewhere may hold a cycle that does not pass
// through `folderId`.
bool isSelfOrAncestor(Library& library, const std::string& folderId, const std::string& candidate) {
  std::string current = candidate;
  for (std::size_t steps = 0; steps <= library.folders.size(); ++steps) {
    if (current == folderId) return true;
    const LibraryFolder* folder = library.findFolder(current);
    if (!folder || !folder->parentId) return false;
    current = *folder->parentId;
  }
  return false;
}

Json relocateFolder(Store& store, const OperationArgs& args) {
  const std::string id = args.text(0);
  const auto parentId = args.optionalId(1);
  return changeLibrary(store, [&](Library& library) {
    if (parentId && isSelfOrAncestor(library, id, *parentId)) return errorResult("Cannot move a folder into itself");
    const std::string time = store.nowUtc();
    if (LibraryFolder* folder = library.findFolder(id)) {
      folder->parentId = parentId;
      folder->updatedAt = time;
    }
    return okResult({{"updatedAt", time}});
  });
}

}  // namespace

void registerLibraryOperations(OperationTable& table, Store& store) {
  const auto bind = [&store](auto operation) {
    return [&store, operation](const OperationArgs& args) { return operation(store, args); };
  };
  table.addText("GetLibrary", bind(getLibrary));
  table.add("CreateFile", bind(createFile));
  table.add("CreateFolder", bind(createFolder));
  table.addText("OpenFileFromLibrary", bind(openFileFromLibrary));
  table.add("DeleteFile", bind(deleteFile));
  table.add("DeleteFolder", bind(deleteFolder));
  table.add("RenameFile", bind(renameFile));
  table.add("RenameFolder", bind(renameFolder));
  table.add("CopyFile", bind(copyFile));
  table.add("RelocateFile", bind(relocateFile));
  table.add("RelocateFolder", bind(relocateFolder));
}

}  // namespace mathloom
