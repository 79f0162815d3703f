/*
 * Keeps the strings in order of use: a successful find moves its entry to the front, new strings
 * enter there, and eviction takes from the back.
 */
#include "shell/bridge_strings.h"

#include <algorithm>

namespace mathloom {

const std::string* BridgeStrings::find(std::string_view name) {
  const auto it = std::ranges::find(entries_, name, &Entry::name);
  if (it == entries_.end()) return nullptr;
  entries_.splice(entries_.begin(), entries_, it);
  return &entries_.front().text;
}

void BridgeStrings::remember(std::string name, std::string text) {
  // The old entry goes first, so its bytes never count against the new text, even when that is too
  // long to keep.
  if (const auto it = std::ranges::find(entries_, name, &Entry::name); it != entries_.end()) forget(it);
  if (text.size() > maxBytes_ || maxEntries_ == 0) return;
  while (!entries_.empty() && (bytes_ + text.size() > maxBytes_ || entries_.size() >= maxEntries_))
    forget(std::prev(entries_.end()));
  bytes_ += text.size();
  entries_.push_front({std::move(name), std::move(text)});
}

void BridgeStrings::forget(std::list<Entry>::iterator it) {
  bytes_ -= it->text.size();
  entries_.erase(it);
}

}  // namespace mathloom
