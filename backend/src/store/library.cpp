/*
 * Loads, encodes and saves the library index, and derives the names and paths of the notes it
 * lists. Loading goes from readIndexText through decodeLibrary to loadIndex, which keeps apart an
 * index that may be replaced and one that must not be; loadLibrary drops that difference,
 * loadLibraryForChange turns it into an error. Saving either encodes the whole library or splices
 * one value into the text already read. Both ways end in an atomic write with the same temporary
 * naming, which the start-up cleanup recognises.
 */
#include "store/library.h"

#include <chrono>
#include <thread>

#include "core/json_writer.h"
#include "kernel/folders.h"
#include "platform/files.h"
#include "platform/regular_files.h"
#include "store/document.h"

namespace mathloom {
namespace {

constexpr int kReadAttempts = 3;
constexpr auto kReadRetryWait = std::chrono::milliseconds(20);

// Starts a member: the first one opens the object, later ones put a comma before themselves. The
// caller's `first` must therefore start true for each entry, and the caller closes the brace.
void appendKey(std::string& out, bool& first, std::string_view key) {
  out += first ? "{\n      " : ",\n      ";
  first = false;
  appendJsonString(out, key);
  out += ": ";
}

void appendText(std::string& out, bool& first, std::string_view key, std::string_view value) {
  appendKey(out, first, key);
  appendJsonString(out, value);
}

void appendTextOrNull(std::string& out, bool& first, std::string_view key, const std::optional<std::string>& value) {
  appendKey(out, first, key);
  if (value) appendJsonString(out, *value);
  else out += "null";
}

// Entries stand two levels deep: inside the index object, inside their list.
void appendFolder(std::string& out, const LibraryFolder& f) {
  bool first = true;
  appendText(out, first, "id", f.id);
  appendText(out, first, "name", f.name);
  appendTextOrNull(out, first, "parentId", f.parentId);
  if (!f.updatedAt.empty()) appendText(out, first, "updatedAt", f.updatedAt);
  out += "\n    }";
}

// Name and preview are written even when empty, as a pair of quotes, so that saveWithValueReplaced
// later finds a value to replace.
void appendFile(std::string& out, const LibraryFile& f) {
  bool first = true;
  appendText(out, first, "id", f.id);
  appendText(out, first, "name", f.name);
  appendText(out, first, "path", f.path);
  appendTextOrNull(out, first, "folderId", f.folderId);
  appendText(out, first, "addedAt", f.addedAt);
  appendText(out, first, "lastOpenedAt", f.lastOpenedAt);
  appendText(out, first, "preview", f.preview);
  out += "\n    }";
}

template <class Entry, class Append>
void appendList(std::string& out, const std::vector<Entry>& entries, Append append) {
  if (entries.empty()) {
    out += "[]";
    return;
  }
  out += "[\n";
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i > 0) out += ",\n";
    out += "    ";
    append(out, entries[i]);
  }
  out += "\n  ]";
}

// What loading found: the library, and why a change must not be saved over it.
struct LoadOutcome {
  Library library;
  std::optional<std::string> refusal;
};

// An absent index, or a damaged one that was moved aside, gives an empty library without refusal:
// no file is left that a save could destroy. A failed read, or a damaged index still in place,
// sets the refusal.
LoadOutcome loadIndex() {
  auto text = readIndexText();
  if (!text) return {{}, text.error()};
  if (!*text) return {};
  auto decoded = decodeLibrary(**text);
  if (decoded) return {std::move(*decoded), std::nullopt};
  if (auto moved = setDamagedIndexAside(); !moved)
    return {{}, "the index is damaged (" + decoded.error() + ") and " + moved.error()};
  return {};
}

}  // namespace

fs::path libraryIndexPath() { return dataDir() / "library.json"; }
fs::path libraryFilesDir() { return dataDir() / "files"; }

// The outer error means the read failed; an empty optional means there is no index.
std::expected<std::optional<std::string>, std::string> readIndexText() {
  const fs::path path = libraryIndexPath();
  std::expected<std::string, std::string> text;
  for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
    text = platform::readRegularFile(path);
    if (text) return std::move(*text);
    std::this_thread::sleep_for(kReadRetryWait);
  }
  // Absence is tested only after the last attempt, so an index missing for just a moment is still
  // found by a retry.
  if (platform::isAbsent(path)) return std::nullopt;
  return std::unexpected(text.error());
}

std::expected<void, std::string> setDamagedIndexAside() {
  // Kept for the user to recover; the next save starts afresh.
  const fs::path path = libraryIndexPath();
  return platform::renameFile(path, path.string() + ".bak");
}

// The pointer goes into the vector, so adding or erasing entries can invalidate it. With duplicate
// ids the first entry wins.
LibraryFile* Library::findFile(std::string_view id) {
  for (auto& f : files)
    if (f.id == id) return &f;
  return nullptr;
}

LibraryFolder* Library::findFolder(std::string_view id) {
  for (auto& f : folders)
    if (f.id == id) return &f;
  return nullptr;
}

std::string encodeLibrary(const Library& library) {
  std::string out;
  // A rough guess to spare reallocations: 10 notes reserve 5376 bytes. Longer text still fits, as
  // the string grows.
  out.reserve(256 + library.files.size() * 512);
  out += "{\n  \"folders\": ";
  appendList(out, library.folders, appendFolder);
  out += ",\n  \"files\": ";
  appendList(out, library.files, appendFile);
  out += "\n}";
  return out;
}

// The refusal is lost here, so an empty result may stand for an index that could not be read. Do
// not save it back; use loadLibraryForChange for that.
Library loadLibrary() { return loadIndex().library; }

std::expected<Library, std::string> loadLibraryForChange() {
  auto outcome = loadIndex();
  if (outcome.refusal) return std::unexpected(std::string(kLibraryUnreadable) + ": " + *outcome.refusal);
  return std::move(outcome.library);
}

std::expected<void, std::string> saveLibrary(const Library& library) {
  const fs::path path = libraryIndexPath();
  if (auto made = platform::makeDirs(path.parent_path()); !made) return made;
  return platform::writeFileAtomic(path, encodeLibrary(library), "library-", ".json.tmp");
}

namespace {

// Writes the index text with the value between `begin` and `end` replaced by the string `value`.
std::expected<void, std::string> saveWithValueReplaced(std::string_view text, std::size_t begin, std::size_t end,
                                                       std::string_view value, std::string_view member) {
  // Offsets of an absent member are both 0 and are refused here. They hold only for the very text
  // the entry was found in; with another text the splice would land in the wrong place.
  if (end <= begin || end > text.size()) return std::unexpected("the entry has no " + std::string(member) + " to replace");
  std::string out;
  out.reserve(text.size() + value.size());
  out.append(text.substr(0, begin));
  // The replaced span includes the old quotes, since appendJsonString writes its own. In
  // {"name":"A"} the span 8 to 11 covers "A" with its quotes.
  appendJsonString(out, value);
  out.append(text.substr(end));
  return platform::writeFileAtomic(libraryIndexPath(), out, "library-", ".json.tmp");
}

}  // namespace

std::expected<void, std::string> savePreviewInIndex(std::string_view text, const IndexEntry& entry,
                                                    std::string_view preview) {
  return saveWithValueReplaced(text, entry.previewBegin, entry.previewEnd, preview, "preview");
}

std::expected<void, std::string> saveNameInIndex(std::string_view text, const IndexEntry& entry, std::string_view name) {
  return saveWithValueReplaced(text, entry.nameBegin, entry.nameEnd, name, "name");
}

std::string uniqueName(const std::string& name, const std::vector<std::string>& siblings) {
  const std::string base = name.empty() ? "Untitled" : name;
  const auto taken = [&](const std::string& candidate) {
    for (const auto& s : siblings)
      if (s == candidate) return true;
    return false;
  };
  if (!taken(base)) return base;
  // With "A" and "A (1)" taken, "A" becomes "A (2)". The loop ends because a finite list of
  // siblings can block only as many candidates as it has names.
  for (std::size_t n = 1;; ++n) {
    std::string candidate = base + " (" + std::to_string(n) + ")";
    if (!taken(candidate)) return candidate;
  }
}

// Two empty optionals compare equal, so no folder id selects the top-level notes. An empty string
// is a different value and does not.
std::vector<std::string> fileNamesIn(const Library& library, const std::optional<std::string>& folderId) {
  std::vector<std::string> names;
  for (const auto& f : library.files)
    if (f.folderId == folderId) names.push_back(f.name);
  return names;
}

std::vector<std::string> folderNamesIn(const Library& library, const std::optional<std::string>& parentId) {
  std::vector<std::string> names;
  for (const auto& f : library.folders)
    if (f.parentId == parentId) names.push_back(f.name);
  return names;
}

bool isSafeFileId(std::string_view id) {
  if (id.empty() || id == "." || id == "..") return false;
  for (const char c : id) {
    // Where char is signed, bytes from 0x80 up are negative and would pass for control characters;
    // the cast keeps ids with non-ASCII letters valid.
    const auto u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || u < 0x20 || u == 0x7F) return false;
  }
  return true;
}

fs::path libraryDocumentPath(std::string_view id) {
  return libraryFilesDir() / (std::string(id) + std::string(kDocumentExtension));
}

std::optional<std::string> libraryDocumentName(std::string_view path) {
  if (path.empty() || !platform::checkPathText(path)) return std::nullopt;
  const fs::path given(path);
  for (const auto& step : given)
    if (step == "..") return std::nullopt;
  // With no ".." step, the lexical form is the one the system resolves.
  const fs::path normal = given.lexically_normal();
  const fs::path name = normal.filename();
  // Inside the files folder, "./x.mathloom" normalises to "x.mathloom" and is accepted.
  // "sub/x.mathloom" has another parent, and "x/" has an empty file name, so both give none.
  if (name.empty() || name == "." || normal.parent_path() != libraryFilesDir().lexically_normal()) return std::nullopt;
  return name.string();
}

}  // namespace mathloom
