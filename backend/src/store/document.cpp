/*
 * Converts documents between JSON text and the SaveFile record. decodeDocument builds the whole
 * JSON tree, while validDocumentId and hasDocumentShape walk the text with a JsonCursor and keep
 * almost nothing of it. The type rules therefore exist twice, in the ...Member helpers for the
 * tree and the isValid... helpers for the cursor, and a change to one side needs the same change
 * on the other. The encoders append straight to a string and share appendKey and closeObject for
 * the layout.
 */
#include "store/document.h"

#include "core/json_cursor.h"
#include "core/json_reader.h"
#include "core/json_writer.h"

namespace mathloom {
namespace {

using Json = nlohmann::json;

// Answers a bare std::unexpected, which converts to the std::expected of each helper whatever its
// value type. For "skin" and "a string" the text is: "skin" must be a string.
std::unexpected<std::string> wrongType(std::string_view key, std::string_view expected) {
  return std::unexpected("\"" + std::string(key) + "\" must be " + std::string(expected));
}

// A text member; null and absence both read as the empty text.
std::expected<std::string, std::string> textMember(const Json& object, std::string_view key) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::string();
  if (!it->is_string()) return wrongType(key, "a string");
  return it->get<std::string>();
}

std::expected<std::int64_t, std::string> versionMember(const Json& object) {
  const auto it = object.find("version");
  if (it == object.end() || it->is_null()) return 0;
  // The JSON library counts unsigned numbers as integers too, and parses 1 as unsigned and -1 as
  // signed, so each kind has its own test. 9223372036854775808, one above INT64_MAX, is refused,
  // and so is 1.0, which is a float.
  if (it->is_number_integer() && !it->is_number_unsigned()) return it->get<std::int64_t>();
  if (it->is_number_unsigned() && it->get<std::uint64_t>() <= static_cast<std::uint64_t>(INT64_MAX))
    return static_cast<std::int64_t>(it->get<std::uint64_t>());
  return wrongType("version", "an integer");
}

// Taken out of the parsed document rather than copied: a note may carry
// megabytes of images.
std::expected<Json, std::string> blocksMember(Json& object) {
  const auto it = object.find("blocks");
  if (it == object.end() || it->is_null()) return Json(nullptr);
  if (!it->is_array()) return wrongType("blocks", "an array of objects");
  // Only the outermost level is checked; what a block holds is carried along unread.
  for (const auto& block : *it)
    if (!block.is_object()) return wrongType("blocks", "an array of objects");
  // `object` keeps a "blocks" member without its content, so the blocks must not be read from it
  // again.
  return std::move(*it);
}

std::expected<Json, std::string> customColorsMember(const Json& settings) {
  const auto it = settings.find("customColors");
  if (it == settings.end() || it->is_null()) return Json(nullptr);
  if (!it->is_object()) return wrongType("customColors", "an object of strings");
  // Rebuilt rather than copied so that a null colour becomes the empty text and the result holds
  // strings only, as DocumentSettings promises.
  Json colors = Json::object();
  for (const auto& [key, value] : it->items()) {
    if (!value.is_string() && !value.is_null()) return wrongType("customColors", "an object of strings");
    colors[key] = value.is_null() ? "" : value.get<std::string>();
  }
  return colors;
}

// `"key": ` at the given depth, preceded by the separator of the member before it.
void appendKey(std::string& out, bool& first, int depth, std::string_view key) {
  // The opening brace comes with the first key, so an object written this way needs at least one
  // member. At depth 0 keys are indented by two spaces, at depth 1 by four.
  out += first ? "{\n" : ",\n";
  first = false;
  out.append(static_cast<std::size_t>(depth + 1) * 2, ' ');
  appendJsonString(out, key);
  out += ": ";
}

// Takes the same depth as the object's keys: at depth 1 the keys stand at four spaces and this
// brace at two.
void closeObject(std::string& out, int depth) {
  out += '\n';
  out.append(static_cast<std::size_t>(depth) * 2, ' ');
  out += '}';
}

// Expects its own key to be written already, so the opening brace follows on the same line. The
// members keep this order in both encoders, also in the one that sorts the top level.
void appendSettings(std::string& out, const DocumentSettings& s, int depth) {
  bool first = true;
  appendKey(out, first, depth, "defaultFont");
  appendJsonString(out, s.defaultFont);
  appendKey(out, first, depth, "skin");
  appendJsonString(out, s.skin);
  appendKey(out, first, depth, "customColors");
  appendJsonValue(out, s.customColors, depth + 1);
  closeObject(out, depth);
}

using Kind = JsonCursor::Kind;

// Null clears `out`, so it reads as the empty text just as in textMember, and also replaces what
// an earlier duplicate of the key left there.
bool isTextOrNull(JsonCursor& in, std::string* out = nullptr) {
  if (in.peek() == Kind::Null) {
    if (out) out->clear();
    return in.readNull();
  }
  std::string scratch;
  return in.peek() == Kind::String && in.readString(out ? *out : scratch);
}

// An object whose members `member` accepts; null passes too.
template <class Member>
bool isObjectOrNull(JsonCursor& in, Member member) {
  // `member` has to consume the value of the key it is given, by reading or skipping it, or the
  // cursor would not stand at the next key. Returning false ends the walk.
  if (in.peek() == Kind::Null) return in.readNull();
  if (!in.beginObject()) return false;
  for (std::string key; in.nextKey(key);)
    if (!member(key)) return false;
  // The loop also ends when the text is malformed; this tells that from a proper closing brace.
  return in.ok();
}

// The cursor's counterpart of decodeSettings: the same three members are checked, and unknown ones
// are skipped.
bool isValidSettings(JsonCursor& in) {
  return isObjectOrNull(in, [&](const std::string& key) {
    if (key == "defaultFont" || key == "skin") return isTextOrNull(in);
    if (key == "customColors") return isObjectOrNull(in, [&](const std::string&) { return isTextOrNull(in); });
    return in.skipValue();
  });
}

// The cursor's counterpart of blocksMember: null or an array of objects, whose contents need only
// be well-formed JSON.
bool isValidBlocks(JsonCursor& in) {
  if (in.peek() == Kind::Null) return in.readNull();
  if (!in.beginArray()) return false;
  while (in.nextElement())
    if (in.peek() != Kind::Object || !in.skipValue()) return false;
  return in.ok();
}

}  // namespace

// A valid document without an id answers the empty text, not none, so callers that need an id must
// test for both. Text left over after the top-level value makes the document invalid.
std::optional<std::string> validDocumentId(std::string_view text) {
  JsonCursor in(text);
  std::string fileId;
  const bool valid = isObjectOrNull(in, [&](const std::string& key) {
    std::int64_t version = 0;
    // The number itself is thrown away; only its type and range matter here.
    if (key == "version") return in.peek() == Kind::Null ? in.readNull() : in.readInteger(version);
    if (key == "fileId") return isTextOrNull(in, &fileId);
    if (key == "savedAt") return isTextOrNull(in);
    if (key == "blocks") return isValidBlocks(in);
    if (key == "settings") return isValidSettings(in);
    return in.skipValue();
  });
  if (!valid || !in.finished()) return std::nullopt;
  return fileId;
}

bool hasDocumentShape(std::string_view text) {
  JsonCursor in(text);
  // Null is settled here because isObjectOrNull below would accept it with both flags still false.
  if (in.readNull()) return in.finished();
  bool version = false;
  bool blocks = false;
  const bool valid = isObjectOrNull(in, [&](const std::string& key) {
    std::int64_t number = 0;
    // An assignment, not a comparison: the result is remembered and also returned, so a wrong type
    // ends the walk at once. A "blocks" that is null counts as present, since isValidBlocks
    // accepts it.
    if (key == "version") return version = in.readInteger(number);
    if (key == "blocks") return blocks = isValidBlocks(in);
    return in.skipValue();
  });
  return valid && in.finished() && version && blocks;
}

// Unknown members are dropped, so they do not survive a decode followed by an encode. The record
// is filled only after all three members have passed.
std::expected<DocumentSettings, std::string> decodeSettings(const Json& value) {
  if (value.is_null()) return DocumentSettings{};
  if (!value.is_object()) return wrongType("settings", "an object");
  DocumentSettings s;
  auto font = textMember(value, "defaultFont");
  if (!font) return std::unexpected(font.error());
  auto skin = textMember(value, "skin");
  if (!skin) return std::unexpected(skin.error());
  auto colors = customColorsMember(value);
  if (!colors) return std::unexpected(colors.error());
  s.defaultFont = std::move(*font);
  s.skin = std::move(*skin);
  s.customColors = std::move(*colors);
  return s;
}

std::expected<SaveFile, std::string> decodeDocument(std::string_view text) {
  auto parsed = parseJson(text);
  if (!parsed) return std::unexpected(parsed.error());
  Json& object = *parsed;
  SaveFile doc;
  if (object.is_null()) return doc;
  if (!object.is_object()) return std::unexpected("a document must be a JSON object");
  // The first member that fails gives the reason, in the order version, fileId, savedAt, blocks,
  // settings. `doc` is filled only once all of them have decoded.
  auto version = versionMember(object);
  if (!version) return std::unexpected(version.error());
  auto fileId = textMember(object, "fileId");
  if (!fileId) return std::unexpected(fileId.error());
  auto savedAt = textMember(object, "savedAt");
  if (!savedAt) return std::unexpected(savedAt.error());
  auto blocks = blocksMember(object);
  if (!blocks) return std::unexpected(blocks.error());
  const auto settings = object.find("settings");
  // Absent settings are passed on as null, which decodeSettings turns into the empty settings.
  auto decoded = decodeSettings(settings == object.end() ? Json(nullptr) : *settings);
  if (!decoded) return std::unexpected(decoded.error());
  doc.version = *version;
  doc.fileId = std::move(*fileId);
  doc.savedAt = std::move(*savedAt);
  doc.blocks = std::move(*blocks);
  doc.settings = std::move(*decoded);
  return doc;
}

std::string encodeDocumentSorted(const SaveFile& doc, std::size_t sizeHint) {
  return encodeDocumentSorted(doc, doc.blocks, sizeHint);
}

// Here doc.blocks is ignored and may be left null; only `blocks` is written.
std::string encodeDocumentSorted(const SaveFile& doc, const Json& blocks, std::size_t sizeHint) {
  std::string out;
  // The extra 4096 bytes leave room for a note that grew a little since the hinted size, and serve
  // as the starting size when the hint is 0.
  out.reserve(sizeHint + 4096);
  bool first = true;
  appendKey(out, first, 0, "blocks");
  appendJsonValue(out, blocks, 1);
  appendKey(out, first, 0, "fileId");
  appendJsonString(out, doc.fileId);
  appendKey(out, first, 0, "savedAt");
  appendJsonString(out, doc.savedAt);
  appendKey(out, first, 0, "settings");
  appendSettings(out, doc.settings, 1);
  appendKey(out, first, 0, "version");
  out += std::to_string(doc.version);
  closeObject(out, 0);
  return out;
}

std::string encodeDocumentRecord(const SaveFile& doc) {
  std::string out;
  bool first = true;
  appendKey(out, first, 0, "version");
  out += std::to_string(doc.version);
  // Leaving the key out loses nothing: textMember reads an absent "fileId" as the empty text.
  if (!doc.fileId.empty()) {
    appendKey(out, first, 0, "fileId");
    appendJsonString(out, doc.fileId);
  }
  appendKey(out, first, 0, "blocks");
  appendJsonValue(out, doc.blocks, 1);
  appendKey(out, first, 0, "settings");
  appendSettings(out, doc.settings, 1);
  appendKey(out, first, 0, "savedAt");
  appendJsonString(out, doc.savedAt);
  closeObject(out, 0);
  return out;
}

// Each inner pair starts with a string, so the braces build an object, not an array. Null
// customColors stay null in the answer.
nlohmann::json settingsJson(const DocumentSettings& settings) {
  return {{"defaultFont", settings.defaultFont}, {"skin", settings.skin}, {"customColors", settings.customColors}};
}

}  // namespace mathloom
