#pragma once
// The library index "library.json": every folder and, for every note, where
// its document lives and what the dashboard shows about it. Read, changed
// and written whole under Store::libMu; never cached between operations.

#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mathloom {

namespace fs = std::filesystem;

struct LibraryFolder {
  std::string id{};
  std::string name{};
  std::optional<std::string> parentId{};  // none: top level
  std::string updatedAt{};                // UTC; not written when empty

  bool operator==(const LibraryFolder&) const = default;
};

struct LibraryFile {
  std::string id{};
  std::string name{};
  std::string path{};
  std::optional<std::string> folderId{};  // none: top level
  std::string addedAt{};
  std::string lastOpenedAt{};
  std::string preview{};

  bool operator==(const LibraryFile&) const = default;
};

struct Library {
  std::vector<LibraryFolder> folders;
  std::vector<LibraryFile> files;

  bool operator==(const Library&) const = default;

  LibraryFile* findFile(std::string_view id);
  LibraryFolder* findFolder(std::string_view id);
};

fs::path libraryIndexPath();  // data folder / library.json
fs::path libraryFilesDir();   // data folder / files

// The exact file text: record key orders, [] for empty lists.
std::string encodeLibrary(const Library& library);
// Fails when the text is not JSON or not of the index's shape; null reads as empty.
std::expected<Library, std::string> decodeLibrary(std::string_view text);

// A note's entry as found in the index text, and where the values of its
// "preview" and "name" lie in that text (begin == end when it has none).
struct IndexEntry {
  LibraryFile file;
  std::size_t previewBegin = 0;
  std::size_t previewEnd = 0;
  std::size_t nameBegin = 0;
  std::size_t nameEnd = 0;
};
// Finds the entry of note `id` reading the text as decodeLibrary does (it
// fails where that fails) without building the other entries: saving a note
// looks up one entry among thousands. None when no entry has the id; a
// failure too when several have it.
std::expected<std::optional<IndexEntry>, std::string> findIndexEntry(std::string_view text, std::string_view id);

// Writes `text` (the index as read) with the value of the entry's preview
// replaced by `preview`, atomically like saveLibrary. The rest of the text is
// kept byte for byte: a save that changes one card need not encode them all.
std::expected<void, std::string> savePreviewInIndex(std::string_view text, const IndexEntry& entry,
                                                    std::string_view preview);
// The same for the entry's name: a rename in a large library.
std::expected<void, std::string> saveNameInIndex(std::string_view text, const IndexEntry& entry, std::string_view name);

// For readers: the index, or an empty library when there is none or it
// cannot be read. An index that does not decode is moved aside to
// "library.json.bak" first. Never fails.
Library loadLibrary();

// The pieces of loading, for readers that go through the entries once
// without keeping them: the index text (none when there is no index; a
// failed read is tried again a few times), and moving a damaged index aside.
std::expected<std::optional<std::string>, std::string> readIndexText();
std::expected<void, std::string> setDamagedIndexAside();

// Hands every folder and note of the index text to the visitors in the
// order of the text, each entry in storage the next one reuses, reading by
// the rules of decodeLibrary; false where that fails (the visitors may have
// been handed part of the entries by then).
bool visitIndex(std::string_view text, const std::function<void(const LibraryFolder&)>& folder,
                const std::function<void(const LibraryFile&)>& file);

// For a load-change-save cycle: like loadLibrary, but fails when an index
// exists that could not be read, or that did not decode and could not be
// moved aside, so that the cycle never replaces it with a library built on
// an empty one.
std::expected<Library, std::string> loadLibraryForChange();

// Creates the data folder and replaces the index atomically through
// "library-<digits>.json.tmp"; the old index stays whole on any failure.
std::expected<void, std::string> saveLibrary(const Library& library);

// `name` ("Untitled" when empty), or the first of "name (1)", "name (2)", ...
// that no sibling has.
std::string uniqueName(const std::string& name, const std::vector<std::string>& siblings);

// Names of the notes, and of the folders, directly inside `folderId` (none: top level).
std::vector<std::string> fileNamesIn(const Library& library, const std::optional<std::string>& folderId);
std::vector<std::string> folderNamesIn(const Library& library, const std::optional<std::string>& parentId);

// Whether an id can name a document in the files folder: ids from outside
// (the cloud) must not be able to point a path anywhere else.
bool isSafeFileId(std::string_view id);
// data folder / "files" / id + ".mathloom", for an id that isSafeFileId accepts.
fs::path libraryDocumentPath(std::string_view id);
// The file name when `path` names a document directly inside the files
// folder, else none: only such files are deleted along with their entries.
// The path is taken as the system would walk it: one holding a control
// character or a ".." step (which the system resolves through links, not
// by the text) names none.
std::optional<std::string> libraryDocumentName(std::string_view path);

// The message of a change refused because the index could not be read.
inline constexpr std::string_view kLibraryUnreadable =
    "The library index could not be read, so nothing was changed";

}  // namespace mathloom
