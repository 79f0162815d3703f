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

bool decodeFile(JsonCursor& in, LibraryFile& f) {
  if (!in.beginObject()) return false;
  for (std::string key; in.nextKey(key);) {
    bool ok = true;
    if (key == "id") ok = readText(in, f.id);
    else if (key == "name") ok = readText(in, f.name);
    else if (key == "path") ok = readText(in, f.path);
    else if (key == "folderId") ok = readOptionalText(in, f.folderId);
    else if (key == "addedAt") ok = readText(in, f.addedAt);
    else if (key == "lastOpenedAt") ok = readText(in, f.lastOpenedAt);
    else if (key == "preview") ok = readText(in, f.preview);
    else ok = in.skipValue();
    if (!ok) return false;
  }
  return in.ok();
}

template <class Entry, class Decode>
bool decodeList(JsonCursor& in, std::vector<Entry>& entries, Decode decode) {
  entries.clear();
  if (in.peek() == Kind::Null) return in.readNull();
  if (!in.beginArray()) return false;
  while (in.nextElement()) {
    if (!decode(in, entries.emplace_back())) return false;
  }
  return in.ok();
}

}  // namespace

std::expected<Library, std::string> decodeLibrary(std::string_view text) {
  const auto unreadable = std::unexpected<std::string>("not a library index");
  JsonCursor in(text);
  Library library;
  if (in.peek() == Kind::Null) {
    if (!in.readNull() || !in.finished()) return unreadable;
    return library;
  }
  if (!in.beginObject()) return unreadable;
  for (std::string key; in.nextKey(key);) {
    bool ok = true;
    if (key == "folders") ok = decodeList(in, library.folders, decodeFolder);
    else if (key == "files") ok = decodeList(in, library.files, decodeFile);
    else ok = in.skipValue();
    if (!ok) return unreadable;
  }
  if (!in.finished()) return unreadable;
  return library;
}

}  // namespace mathloom
