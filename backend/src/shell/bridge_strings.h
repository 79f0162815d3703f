#pragma once
// The long strings the page has sent in this run, kept by the names the page
// gave them, so that a save need not send a note's unchanged images again:
// the page writes "@name" in their place, and a message whose names are not
// all here is answered "send again" and comes back with every string in full.
// Main thread only (messages are read there); bounded in bytes and entries,
// dropping the least recently used.

#include <cstddef>
#include <list>
#include <string>
#include <string_view>

namespace mathloom {

class BridgeStrings {
 public:
  static constexpr std::size_t kMaxBytes = std::size_t{64} << 20;
  static constexpr std::size_t kMaxEntries = 2048;

  BridgeStrings() = default;
  BridgeStrings(std::size_t maxBytes, std::size_t maxEntries) : maxBytes_(maxBytes), maxEntries_(maxEntries) {}

  // The string of that name, now the most recently used; null when not held.
  const std::string* find(std::string_view name);
  // Keeps `text` under `name` (replacing what that name held), unless it
  // alone exceeds the bound.
  void remember(std::string name, std::string text);

  std::size_t bytes() const { return bytes_; }
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::string name;
    std::string text;
  };
  void forget(std::list<Entry>::iterator it);

  std::size_t maxBytes_ = kMaxBytes;
  std::size_t maxEntries_ = kMaxEntries;
  std::size_t bytes_ = 0;
  std::list<Entry> entries_;  // most recently used first; a few hundred at most, so searched in order
};

}  // namespace mathloom
