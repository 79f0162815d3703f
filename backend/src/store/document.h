#pragma once
// The ".mathloom" document file: one JSON object with the note's blocks, its
// appearance settings, its id and the time of its last save.

#include <cstdint>
#include <expected>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace mathloom {

// One block: a JSON object carried unchanged, nested blocks inside it.
using BlockData = nlohmann::json;

struct DocumentSettings {
  std::string defaultFont;
  std::string skin;
  nlohmann::json customColors;  // null, or an object of string to string

  bool operator==(const DocumentSettings&) const = default;
};

// The document record. Named after the file it describes, as the interface knows it.
struct SaveFile {
  std::int64_t version = 0;
  std::string fileId;
  nlohmann::json blocks;  // null (no blocks) or an array of block objects
  DocumentSettings settings;
  std::string savedAt;
};

inline constexpr std::string_view kDocumentExtension = ".mathloom";

// Reads a document; a text that is not JSON or holds a member of the wrong
// type answers the reason. Top-level null reads as the empty record.
std::expected<SaveFile, std::string> decodeDocument(std::string_view text);

// The "fileId" of a valid document, without building its blocks: answers
// none exactly when decodeDocument would fail. Saving asks this of the file
// it replaces, which may carry megabytes of inline images.
std::optional<std::string> validDocumentId(std::string_view text);

// True when the text is a document by its shape, not only by its types: JSON
// null, or an object with an integer "version" and "blocks". Only such a
// file may be given an id when it has none; any other JSON object (a project
// file, the library index) is not a note and must stay untouched.
bool hasDocumentShape(std::string_view text);

// Settings passed by a caller: absent or null members read as empty; anything
// else of the wrong type answers the reason.
std::expected<DocumentSettings, std::string> decodeSettings(const nlohmann::json& value);

// The text written by saving and restoring: top-level keys in alphabetical
// order. `sizeHint` (the size of the text it replaces, say) spares the
// growing of a large text step by step.
std::string encodeDocumentSorted(const SaveFile& doc, std::size_t sizeHint = 0);
// The same with `blocks` in place of the record's own, which saving writes
// straight from the caller's arguments instead of copying megabytes of
// images into a record first.
std::string encodeDocumentSorted(const SaveFile& doc, const nlohmann::json& blocks, std::size_t sizeHint);
// The text written by creating, importing, copying and repairing: record
// order, "fileId" omitted when empty.
std::string encodeDocumentRecord(const SaveFile& doc);

// The settings as they appear in answers and files.
nlohmann::json settingsJson(const DocumentSettings& settings);

// HTML of the first blocks whose "content" is HTML, for the library's cards:
// whole blocks while it is short, every image replaced by the placeholder,
// and never more than a few kilobytes (cut between tags).
std::string buildPreview(const nlohmann::json& blocks);

// What stands for an image in a preview: inline images would make the index,
// read whole by every library operation, as large as the notes themselves.
inline constexpr std::string_view kPreviewImagePlaceholder = "<span class=\"preview-image\">Image</span>";

// `html` with every <img> element replaced by the placeholder.
std::string withImagePlaceholders(std::string_view html);

}  // namespace mathloom
