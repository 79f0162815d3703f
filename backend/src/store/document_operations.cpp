// Saving a note to a path, opening a path, importing a file into the library,
// and the two native file dialogs.

#include "store/document_operations.h"

#include <mutex>

#include "core/uuid.h"
#include "kernel/file_logger.h"
#include "kernel/folders.h"
#include "kernel/operation_table.h"
#include "kernel/result.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "platform/regular_files.h"
#include "store/document_file.h"
#include "store/library.h"
#include "store/note_paths.h"
#include "store/preferences.h"
#include "store/store.h"

namespace mathloom {
namespace {

using Json = nlohmann::json;

FileFilter mathloomFilter() { return {.displayName = "Mathloom Files", .pattern = "*.mathloom"}; }

// The id of the document already at `path`, or a new one when there is
// none, and the size of what is there. A library note whose file has gone
// missing keeps its entry's id, so document and entry still agree. A file
// that is there but cannot be read is not replaced: its id is unknown.
std::expected<std::pair<std::string, std::size_t>, std::string> keptOrNewId(const fs::path& path) {
  if (auto text = platform::readRegularFile(path)) {
    if (auto id = validDocumentId(*text); id && !id->empty()) return std::pair{*id, text->size()};
  } else if (platform::fileExists(path)) {
    return std::unexpected(text.error());
  }
  std::error_code ec;
  const fs::path normal = fs::absolute(path, ec).lexically_normal();
  for (const auto& f : loadLibrary().files)
    if (!f.id.empty() && !f.path.empty() && fs::absolute(f.path, ec).lexically_normal() == normal) return std::pair{f.id, std::size_t{0}};
  return std::pair{newUUID(), std::size_t{0}};
}

// Brings the preview of note `fileId`'s entry up to date, if it has one. Only
// that entry is looked at, and only its preview is replaced in the index
// text; an index this cannot use takes the long way round, which also moves
// a damaged one aside. An index whose preview would not change is not
// rewritten. Runs under libMu.
void updatePreview(SaveMemo& memo, const std::string& fileId, const std::string& preview) {
  const fs::path indexPath = libraryIndexPath();
  // Most saves leave the first block, and so the card, as it was.
  if (memo.holdsPreview(indexPath, fileId, preview)) return;
  if (auto text = platform::readRegularFile(indexPath)) {
    const auto found = findIndexEntry(*text, fileId);
    if (found && !*found) return;  // not a library note
    if (found && (*found)->previewEnd > (*found)->previewBegin) {
      if ((*found)->file.preview == preview || savePreviewInIndex(*text, **found, preview))
        memo.rememberPreview(indexPath, fileId, preview);
      return;
    }
  }
  auto library = loadLibraryForChange();
  if (!library) return;
  LibraryFile* entry = library->findFile(fileId);
  if (!entry) return;
  if (entry->preview != preview) {
    entry->preview = preview;
    if (!saveLibrary(*library)) return;
  }
  memo.rememberPreview(indexPath, fileId, preview);
}

// Everything before the last "." of the base name; the whole name without one.
std::string entryNameFor(const std::string& chosenPath) {
  const std::string base = chosenPath.substr(chosenPath.find_last_of('/') + 1);
  const auto dot = base.rfind('.');
  return dot == std::string::npos ? base : base.substr(0, dot);
}

AnswerThen saveFile(Store& store, const std::string& path, const Json& blocks, const Json& settingsValue) {
  const auto failed = [](const std::string& error) { return AnswerThen{errorResult(error), {}}; };
  if (auto allowed = checkNotePath(path); !allowed) return failed(allowed.error());
  if (auto checked = checkBlocksArgument(blocks); !checked) return failed(checked.error());
  auto settings = decodeSettings(settingsValue);
  if (!settings) return failed(settings.error());
  // The document this save wrote last needs no reading to keep its id.
  std::string id;
  std::size_t previousSize = 0;
  if (auto known = store.saveMemo.document(path)) {
    id = std::move(known->id);
    previousSize = known->size;
  } else {
    auto kept = keptOrNewId(path);
    if (!kept) return failed(kept.error());
    std::tie(id, previousSize) = std::move(*kept);
  }
  SaveFile doc{.version = 1, .fileId = std::move(id), .blocks = nullptr, .settings = std::move(*settings), .savedAt = store.nowLocal()};
  if (auto written = writeDocumentFile(path, encodeDocumentSorted(doc, blocks, previousSize)); !written)
    return failed(written.error());
  store.saveMemo.rememberDocument(path, doc.fileId);
  // The preview is a convenience for the library's cards: the note is saved
  // whatever happens to the index, so the answer does not wait for it (with
  // a library of thousands of notes, rewriting the index costs as much as
  // the note). The index lock is taken before the answer and held until the
  // preview is written, so a library call that follows the answer sees it.
  auto lock = std::make_shared<platform::SharedFileLock>(store.libMu, libraryIndexPath());
  return {okResult({{"fileId", doc.fileId}}),
          [&memo = store.saveMemo, lock, fileId = doc.fileId, preview = buildPreview(blocks)] {
            updatePreview(memo, fileId, preview);
          }};
}

Json openFile(Store& store, const std::string& path) {
  if (auto allowed = checkNotePath(path); !allowed) return errorResult(allowed.error());
  auto doc = readDocumentFile(path, kInvalidFileFormat);
  if (!doc) return errorResult(doc.error());
  if (doc->fileId.empty()) {
    // Read again only in this rare case: a JSON file that is not a note
    // (opened by mistake) must not be turned into one.
    if (!hasDocumentShape(platform::readRegularFile(path).value_or(""))) return errorResult(std::string(kInvalidFileFormat));
    // The new id is the note's only once it is on disk. A note that cannot
    // be written (a read-only folder, a full disk) still opens, but without
    // an id: an id answered yet never stored would be a different one at
    // the next open, and the next save draws one that is stored.
    doc->fileId = newUUID();
    doc->savedAt = store.nowLocal();
    if (auto written = writeDocumentFile(path, encodeDocumentRecord(*doc)); !written) {
      fileLogger().Info("note opened without an id, which could not be stored: " + written.error());
      doc->fileId.clear();
    }
  }
  return okResult(
      {{"blocks", std::move(doc->blocks)}, {"settings", settingsJson(doc->settings)}, {"fileId", doc->fileId}});
}

Json importFile(Store& store, const std::optional<std::string>& folderId) {
  platform::SharedFileLock lock(store.libMu, libraryIndexPath());
  ShellContext* context = store.services.shell.get();
  if (!context) return errorResult("No file selected");
  const auto chosen = context->openFileDialog({.title = "Import Mathloom File", .defaultDirectory = "", .defaultFilename = "", .filter = mathloomFilter()});
  if (!chosen || chosen->empty()) return errorResult("No file selected");
  // A FIFO or a device chosen in the dialog must not hang the import.
  auto bytes = platform::readRegularFile(*chosen);
  if (!bytes) return errorResult(bytes.error());
  auto doc = decodeDocument(*bytes);
  if (!doc) return errorResult("Invalid .mathloom file");
  // Loaded before anything is written, so that a refused index leaves no copy behind.
  auto library = loadLibraryForChange();
  if (!library) return errorResult(library.error());

  const std::string id = newUUID();
  const fs::path target = libraryDocumentPath(id);
  const Preferences prefs = loadPreferences();
  if (doc->settings.skin.empty()) doc->settings.skin = prefs.defaultSkin;
  if (doc->settings.defaultFont.empty()) doc->settings.defaultFont = prefs.defaultFont;
  doc->fileId = id;
  // Written once, with its new id: a copy that kept the old one would
  // disagree with its entry.
  if (auto copied = writeDocumentFile(target, encodeDocumentRecord(*doc)); !copied) return errorResult(copied.error());

  library->files.push_back({.id = id,
                            .name = entryNameFor(*chosen),
                            .path = target.string(),
                            .folderId = folderId,
                            .addedAt = store.nowLocal()});
  if (auto saved = saveLibrary(*library); !saved) {
    (void)platform::removeFile(target);
    return errorResult(saved.error());
  }
  return okResult({{"fileId", id}});
}

Json promptSaveDialog(Store& store) {
  ShellContext* context = store.services.shell.get();
  if (!context) return errorResult("context is nil");
  (void)platform::makeDirs(defaultSaveDir());
  const auto chosen = context->saveFileDialog({.title = "Save As",
                                               .defaultDirectory = defaultSaveDir().string(),
                                               .defaultFilename = "untitled.mathloom",
                                               .filter = mathloomFilter()});
  if (!chosen) return errorResult(chosen.error());
  if (chosen->empty()) return errorResult("cancelled");
  return okResult({{"path", withMathloomExtension(*chosen)}});
}

Json promptOpenDialog(Store& store) {
  ShellContext* context = store.services.shell.get();
  // Without a window there is nothing to choose from.
  if (!context) return errorResult("cancelled");
  const auto chosen = context->openFileDialog(
      {.title = "Open File", .defaultDirectory = defaultSaveDir().string(), .defaultFilename = "", .filter = mathloomFilter()});
  if (!chosen) return errorResult(chosen.error());
  if (chosen->empty()) return errorResult("cancelled");
  return okResult({{"path", *chosen}});
}

}  // namespace

fs::path defaultSaveDir() { return dataDir(); }

std::string withMathloomExtension(const std::string& path) {
  const auto dot = path.rfind('.');
  const auto separator = path.find_last_of("/\\");
  const bool dotInName = dot != std::string::npos && (separator == std::string::npos || dot > separator);
  if (dotInName && path.compare(dot, std::string::npos, kDocumentExtension) == 0) return path;
  return path + std::string(kDocumentExtension);
}

void registerDocumentOperations(OperationTable& table, Store& store) {
  table.addGuardedThen("SaveFile", [&store](const OperationArgs& args) {
    return saveFile(store, args.text(0), args.required(1), args.required(2));
  });
  table.addGuarded("OpenFile", [&store](const OperationArgs& args) { return openFile(store, args.text(0)); });
  table.addGuarded("ImportFile", [&store](const OperationArgs& args) { return importFile(store, args.optionalId(0)); });
  table.add("PromptSaveDialog", [&store](const OperationArgs&) { return promptSaveDialog(store); });
  table.add("PromptOpenDialog", [&store](const OperationArgs&) { return promptOpenDialog(store); });
}

}  // namespace mathloom
