#pragma once
// What the last saves learnt, so that the next save of the same note need
// not read and check the whole document again to keep its id (a note with
// images is megabytes), nor read the library index when the note's preview
// did not change. Each fact is tied to the stamp of the file it came from:
// a file changed by anything else since is read again.

#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_stamp.h"

namespace mathloom {

class SaveMemo {
 public:
  struct KnownDocument {
    std::string id;
    std::size_t size = 0;
  };
  // The id and size of the document at `path`, when it is still the version remembered.
  std::optional<KnownDocument> document(const std::filesystem::path& path) const;
  // Remembers the id of the document just written at `path`.
  void rememberDocument(const std::filesystem::path& path, const std::string& id);

  // Whether the index at `indexPath` still holds `preview` for note `fileId`, as remembered.
  bool holdsPreview(const std::filesystem::path& indexPath, const std::string& fileId, const std::string& preview) const;
  // Remembers that the index as it is now holds `preview` for note `fileId`.
  void rememberPreview(const std::filesystem::path& indexPath, const std::string& fileId, const std::string& preview);

 private:
  struct Document {
    std::filesystem::path path;
    platform::FileStamp stamp;
    std::string id;
  };
  struct Preview {
    platform::FileStamp indexStamp;
    std::string fileId;
    std::string preview;
  };
  // A few notes at a time are being edited; the oldest is forgotten first.
  static constexpr std::size_t kDocuments = 8;

  mutable std::mutex mu_;
  std::vector<Document> documents_;
  std::optional<Preview> preview_;
};

}  // namespace mathloom
