#pragma once
// Reading and writing document files on disk.

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "store/document.h"

namespace mathloom {

namespace fs = std::filesystem;

// The document at `path`: a path holding a control character (an index
// entry edited by hand) is refused, a failed read answers the system's text
// (also for anything but a regular file, or one over the size limit), a file
// that is not a valid document answers `invalidMessage`.
std::expected<SaveFile, std::string> readDocumentFile(const fs::path& path, std::string_view invalidMessage);

// Creates the folder of `path` and replaces the file atomically, so a crash
// or a full disk leaves either the old document or the new one. A symbolic
// link at `path` is written through: its final target is replaced. A path
// holding a control character is refused.
std::expected<void, std::string> writeDocumentFile(const fs::path& path, std::string_view text);

// Checks the note's blocks as passed by a caller: null (no blocks) or an
// array of objects; anything else answers the reason.
std::expected<void, std::string> checkBlocksArgument(const nlohmann::json& value);

inline constexpr std::string_view kInvalidFileFormat = "Invalid file format";

}  // namespace mathloom
