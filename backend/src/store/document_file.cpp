/*
 * Joins the document encoding to the platform's file calls. Reading checks the path, reads the
 * file and decodes it; writing checks the path, follows links to the final target, and only then
 * creates the folder and replaces the file. checkBlocksArgument touches no disk.
 */
#include "store/document_file.h"

#include "platform/files.h"
#include "platform/regular_files.h"

namespace mathloom {

std::expected<SaveFile, std::string> readDocumentFile(const fs::path& path, std::string_view invalidMessage) {
  if (auto text = platform::checkPathText(path.native()); !text) return std::unexpected(text.error());
  auto text = platform::readRegularFile(path);
  if (!text) return std::unexpected(text.error());
  auto doc = decodeDocument(*text);
  // The decoder's detailed reason is replaced by the caller's message; path and read errors above
  // keep their own text.
  if (!doc) return std::unexpected(std::string(invalidMessage));
  return doc;
}

std::expected<void, std::string> writeDocumentFile(const fs::path& path, std::string_view text) {
  if (auto checked = platform::checkPathText(path.native()); !checked) return checked;
  // Through a symbolic link the link stays and its target gets the new text.
  auto target = platform::writeTarget(path);
  if (!target) return std::unexpected(target.error());
  // A FIFO, a device or a folder is never replaced by a note.
  std::error_code ec;
  // A target that does not exist yet passes, which is how new notes are created.
  const auto status = fs::symlink_status(*target, ec);
  if (!ec && fs::exists(status) && !fs::is_regular_file(status))
    return std::unexpected("open " + path.string() + ": not a regular file");
  // The folder of the resolved target, not of `path`: behind a link the two can differ.
  if (auto made = platform::makeDirs(target->parent_path()); !made) return made;
  return platform::writeFileAtomic(*target, text);
}

std::expected<void, std::string> checkBlocksArgument(const nlohmann::json& value) {
  if (value.is_null()) return {};
  const auto wrong = std::unexpected<std::string>("blocks must be an array of objects");
  if (!value.is_array()) return wrong;
  for (const auto& block : value)
    if (!block.is_object()) return wrong;
  return {};
}

}  // namespace mathloom
