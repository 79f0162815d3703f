/*
 * Merges folder records and whole notes from the cloud into the local library. A folder record
 * goes through changeLibrary. A note has its arguments checked first, then its document is written
 * and its index entry saved under one index lock. The document comes before the index, so a failed
 * index save has to undo the document, and the old text is kept for that.
 */
#include "store/cloud_restore_operations.h"

#include <mutex>
#include <optional>

#include "kernel/operation_table.h"
#include "kernel/result.h"
#include "store/document_file.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "platform/regular_files.h"
#include "store/library.h"
#include "store/library_change.h"
#include "store/store.h"

namespace mathloom {
namespace {

using Json = nlohmann::json;

// The incoming record wins: a folder with the same id is replaced whole, otherwise the record is
// appended. Its updatedAt is stored, not compared.
Json applyRemoteFolder(Store& store, const OperationArgs& args) {
  LibraryFolder record{
      .id = args.text(0), .name = args.text(1), .parentId = args.optionalId(2), .updatedAt = args.text(3)};
  return changeLibrary(store, [&](Library& library) {
    if (LibraryFolder* folder = library.findFolder(record.id)) *folder = std::move(record);
    else library.folders.push_back(std::move(record));
    return okResult();
  });
}

Json restoreFromCloud(Store& store, const std::string& name, const std::optional<std::string>& folderId,
                      const std::string& fileId, const Json& blocks, const Json& settingsValue) {
  // The id names the document file: one from the cloud must not lead elsewhere.
  if (!isSafeFileId(fileId)) return errorResult("Invalid file id");
  if (auto checked = checkBlocksArgument(blocks); !checked) return errorResult(checked.error());
  auto settings = decodeSettings(settingsValue);
  if (!settings) return errorResult(settings.error());

  // Held from loading the index to saving it, so no other holder of this lock can change the index
  // in between and have its change overwritten.
  platform::SharedFileLock lock(store.libMu, libraryIndexPath());
  auto library = loadLibraryForChange();
  if (!library) return errorResult(library.error());
  LibraryFile* existing = library->findFile(fileId);
  // A note already in the library stays in the folder it has here; the caller's folderId counts
  // only for a new entry. Likewise the given name is used as it is for an existing note, while a
  // new one is made unique among the names in its folder.
  const auto folder = existing ? existing->folderId : folderId;
  const std::string entryName = existing ? name : uniqueName(name, fileNamesIn(*library, folder));

  const std::string now = store.nowLocal();
  const fs::path path = libraryDocumentPath(fileId);
  SaveFile doc{.version = 1, .fileId = fileId, .blocks = blocks, .settings = std::move(*settings), .savedAt = now};
  // What was there before, so a failed index save can put it back: the
  // restore either happens whole or leaves the library as it found it.
  std::optional<std::string> previous;
  // A file that is there but cannot be read ends the restore before anything is written, since its
  // text could not be put back later.
  if (!platform::isAbsent(path)) {
    auto before = platform::readRegularFile(path);
    if (!before) return errorResult(before.error());
    previous = std::move(*before);
  }
  if (auto written = writeDocumentFile(path, encodeDocumentSorted(doc)); !written) return errorResult(written.error());

  Json answer = {{"fileId", fileId}, {"path", path.string()}};
  if (existing) {
    // `existing` points into library->files. This branch adds nothing to that list, so the pointer
    // is still valid.
    existing->name = entryName;
    existing->preview = buildPreview(doc.blocks);
    answer["updated"] = true;
  } else {
    library->files.push_back({.id = fileId,
                              .name = entryName,
                              .path = path.string(),
                              .folderId = folder,
                              .addedAt = now,
                              .preview = buildPreview(doc.blocks)});
  }
  // Undoing is a best effort: its own result is dropped and the caller gets the index error. With
  // no earlier file, the new document is removed.
  if (auto saved = saveLibrary(*library); !saved) {
    if (previous) (void)writeDocumentFile(path, *previous);
    else (void)platform::removeFile(path);
    return errorResult(saved.error());
  }
  return okResult(std::move(answer));
}

}  // namespace

// The handlers keep a reference to `store`, which must therefore outlive their use by the table.
void registerCloudRestoreOperations(OperationTable& table, Store& store) {
  table.addGuarded("RestoreFromCloud", [&store](const OperationArgs& args) {
    return restoreFromCloud(store, args.text(0), args.optionalId(1), args.text(2), args.required(3), args.required(4));
  });
  table.add("ApplyRemoteFolder", [&store](const OperationArgs& args) { return applyRemoteFolder(store, args); });
}

}  // namespace mathloom
