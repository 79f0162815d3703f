// Reading the index text into its records. The shape is strict: a member of
// the wrong type makes the whole index unreadable, so that loading moves it
// aside instead of silently dropping what it could not understand. The text
// is walked in place rather than built into a tree first: the index of a
// large library is read on every operation.

#include "core/json_cursor.h"
#include "store/library.h"

namespace mathloom {
namespace {

using Kind = JsonCursor::Kind;

// A text member; null reads as the empty text.
bool readText(JsonCursor& in, std::string& target) {
  if (in.peek() == Kind::Null) {
    target.clear();
    return in.readNull();
  }
  return in.peek() == Kind::String && in.readString(target);
}

// A text-or-null member; null reads as none.
bool readOptionalText(JsonCursor& in, std::optional<std::string>& target) {
  if (in.peek() == Kind::Null) {
    target.reset();
    return in.readNull();
  }
  std::string text;
  if (in.peek() != Kind::String || !in.readString(text)) return false;
  target = std::move(text);
  return true;
}

bool decodeFolder(JsonCursor& in, LibraryFolder& f) {
  if (!in.beginObject()) return false;
  for (std::string key; in.nextKey(key);) {
    bool ok = true;
    if (key == "id") ok = readText(in, f.id);
    else if (key == "name") ok = readText(in, f.name);
    else if (key == "parentId") ok = readOptionalText(in, f.parentId);
    else if (key == "updatedAt") ok = readText(in, f.updatedAt);
    else ok = in.skipValue();
    if (!ok) return false;
  }
  return in.ok();
}

// Where a member's value lies in the text.
struct Span {
  std::size_t begin = 0;
  std::size_t end = 0;
};

// Where an entry's name and preview lie.
struct EntrySpans {
  Span name;
  Span preview;
};

// Reads a text member, noting where its value lies.
bool readTextAt(JsonCursor& in, std::string& target, Span* span) {
  (void)in.peek();
  const std::size_t begin = in.offset();
  const bool ok = readText(in, target);
  if (span) *span = {begin, in.offset()};
  return ok;
}

bool decodeFile(JsonCursor& in, LibraryFile& f, EntrySpans* spans = nullptr) {
  if (!in.beginObject()) return false;
  for (std::string key; in.nextKey(key);) {
    bool ok = true;
    if (key == "id") ok = readText(in, f.id);
    else if (key == "name") ok = readTextAt(in, f.name, spans ? &spans->name : nullptr);
    else if (key == "path") ok = readText(in, f.path);
    else if (key == "folderId") ok = readOptionalText(in, f.folderId);
    else if (key == "addedAt") ok = readText(in, f.addedAt);
    else if (key == "lastOpenedAt") ok = readText(in, f.lastOpenedAt);
    else if (key == "preview") ok = readTextAt(in, f.preview, spans ? &spans->preview : nullptr);
    else ok = in.skipValue();
    if (!ok) return false;
  }
  return in.ok();
}

// Empties an entry but keeps its strings' storage for the next one.
void clear(LibraryFolder& f) {
  f.id.clear();
  f.name.clear();
  f.parentId.reset();
  f.updatedAt.clear();
}

void clear(LibraryFile& f) {
  for (std::string* text : {&f.id, &f.name, &f.path, &f.addedAt, &f.lastOpenedAt, &f.preview}) text->clear();
  f.folderId.reset();
}

// Hands every element of a list (null reads as none) to `visit` in
// `scratch`, emptied before each.
template <class Entry, class Visit>
bool walkList(JsonCursor& in, Entry& scratch, Visit visit) {
  if (in.peek() == Kind::Null) return in.readNull();
  if (!in.beginArray()) return false;
  while (in.nextElement()) {
    clear(scratch);
    if (!visit(in, scratch)) return false;
  }
  return in.ok();
}

// The index's shape, strict as described above, with each folder and each
// note handed to `visitFolder` and `visitFile` to be read; false when the
// text is not an index.
template <class VisitFolder, class VisitFile>
bool walkIndex(std::string_view text, VisitFolder visitFolder, VisitFile visitFile) {
  JsonCursor in(text);
  if (in.peek() == Kind::Null) return in.readNull() && in.finished();
  if (!in.beginObject()) return false;
  LibraryFolder folder;
  LibraryFile file;
  for (std::string key; in.nextKey(key);) {
    bool ok = true;
    if (key == "folders") ok = walkList(in, folder, visitFolder);
    else if (key == "files") ok = walkList(in, file, visitFile);
    else ok = in.skipValue();
    if (!ok) return false;
  }
  return in.finished();
}

}  // namespace

std::expected<Library, std::string> decodeLibrary(std::string_view text) {
  Library library;
  const bool ok = walkIndex(
      text,
      [&](JsonCursor& in, LibraryFolder& f) { return decodeFolder(in, f) && (library.folders.push_back(std::move(f)), true); },
      [&](JsonCursor& in, LibraryFile& f) { return decodeFile(in, f) && (library.files.push_back(std::move(f)), true); });
  if (!ok) return std::unexpected<std::string>("not a library index");
  return library;
}

bool visitIndex(std::string_view text, const std::function<void(const LibraryFolder&)>& folder,
                const std::function<void(const LibraryFile&)>& file) {
  return walkIndex(
      text, [&](JsonCursor& in, LibraryFolder& f) { return decodeFolder(in, f) && (folder(f), true); },
      [&](JsonCursor& in, LibraryFile& f) { return decodeFile(in, f) && (file(f), true); });
}

std::expected<std::optional<IndexEntry>, std::string> findIndexEntry(std::string_view text, std::string_view id) {
  std::optional<IndexEntry> found;
  bool repeated = false;
  const bool ok = walkIndex(
      text, [](JsonCursor& in, LibraryFolder& f) { return decodeFolder(in, f); },
      [&](JsonCursor& in, LibraryFile& f) {
        EntrySpans spans;
        if (!decodeFile(in, f, &spans)) return false;
        if (f.id != id) return true;
        if (found) repeated = true;
        else
          found = IndexEntry{.file = f,
                             .previewBegin = spans.preview.begin,
                             .previewEnd = spans.preview.end,
                             .nameBegin = spans.name.begin,
                             .nameEnd = spans.name.end};
        return true;
      });
  if (!ok) return std::unexpected<std::string>("not a library index");
  // Two entries of one id: leave it to the readers that see all of them.
  if (repeated) return std::unexpected<std::string>("the note is listed twice");
  return found;
}

}  // namespace mathloom
