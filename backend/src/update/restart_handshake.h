#pragma once
// The handshake between an update restart and the open editors: the guard
// counts open editor pages, and the gate carries the first editor's answer
// ("saved" or not) to the waiting restart.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

namespace mathloom {

// How many editor pages are open. A page raises it when shown and lowers it
// when it goes, so leaving one note for another never drops it to zero while
// an editor is open, whatever order the two calls arrive in.
class UpdateGuard {
 public:
  void set(bool enabled);
  bool active() const { return count_.load() > 0; }

 private:
  std::atomic<int> count_{0};
};

// At most one open channel of capacity one.
class UpdateAckGate {
 public:
  class Channel {
   public:
    // The answer, or none when `limit` passes first.
    std::optional<bool> waitFor(std::chrono::milliseconds limit);

   private:
    friend class UpdateAckGate;
    std::mutex mu_;
    std::condition_variable arrived_;
    std::optional<bool> value_;
  };

  // Opens a new channel, replacing any earlier one.
  std::shared_ptr<Channel> begin();
  // Delivers an answer to the open channel and closes the gate; false when
  // no channel is open or it already holds an answer.
  bool resolve(bool saved);
  // Closes the gate if `channel` is still the open one.
  void clear(const std::shared_ptr<Channel>& channel);

 private:
  std::mutex mu_;
  std::shared_ptr<Channel> open_;
};

}  // namespace mathloom
