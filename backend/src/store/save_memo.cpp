/*
 * Remembers facts about files together with each file's stamp, and confirms them only while a
 * newly taken stamp is equal. The remember methods stamp the file as it is when they run, so they
 * belong right after the write or read they record.
 */
#include "store/save_memo.h"

#include <algorithm>

namespace mathloom {

std::optional<SaveMemo::KnownDocument> SaveMemo::document(const std::filesystem::path& path) const {
  const auto stamp = platform::fileStamp(path);
  if (!stamp) return std::nullopt;
  std::scoped_lock lock(mu_);
  for (const auto& d : documents_)
    if (d.path == path && d.stamp == *stamp) return KnownDocument{d.id, static_cast<std::size_t>(stamp->size)};
  return std::nullopt;
}

void SaveMemo::rememberDocument(const std::filesystem::path& path, const std::string& id) {
  const auto stamp = platform::fileStamp(path);
  std::scoped_lock lock(mu_);
  // Dropped before the stamp is checked, so a file that cannot be stamped is forgotten and a path
  // never has two entries.
  std::erase_if(documents_, [&](const Document& d) { return d.path == path; });
  if (!stamp) return;
  // New entries go to the back, so the front is the one remembered longest ago: a ninth path
  // pushes out the first.
  if (documents_.size() == kDocuments) documents_.erase(documents_.begin());
  documents_.push_back({path, *stamp, id});
}

bool SaveMemo::holdsPreview(const std::filesystem::path& indexPath, const std::string& fileId,
                            const std::string& preview) const {
  const auto stamp = platform::fileStamp(indexPath);
  std::scoped_lock lock(mu_);
  return stamp && preview_ && preview_->indexStamp == *stamp && preview_->fileId == fileId && preview_->preview == preview;
}

void SaveMemo::rememberPreview(const std::filesystem::path& indexPath, const std::string& fileId,
                               const std::string& preview) {
  const auto stamp = platform::fileStamp(indexPath);
  std::scoped_lock lock(mu_);
  if (stamp) preview_ = Preview{*stamp, fileId, preview};
  else preview_.reset();
}

}  // namespace mathloom
