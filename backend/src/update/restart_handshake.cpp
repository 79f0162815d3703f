/*
 * Lets a restart wait for one editor's answer without holding the gate's lock: the waiter blocks
 * on its own shared channel, which stays valid after the gate has let go of it.
 */
#include "update/restart_handshake.h"

namespace mathloom {

void UpdateGuard::set(bool enabled) {
  if (enabled) {
    count_.fetch_add(1);
    return;
  }
  int seen = count_.load();
  // A failed exchange reloads seen, so the zero test is repeated and the count never drops below
  // zero.
  while (seen > 0 && !count_.compare_exchange_weak(seen, seen - 1)) {
  }
}

std::optional<bool> UpdateAckGate::Channel::waitFor(std::chrono::milliseconds limit) {
  std::unique_lock lock(mu_);
  arrived_.wait_for(lock, limit, [this] { return value_.has_value(); });
  return value_;
}

std::shared_ptr<UpdateAckGate::Channel> UpdateAckGate::begin() {
  std::lock_guard lock(mu_);
  open_ = std::make_shared<Channel>();
  return open_;
}

bool UpdateAckGate::resolve(bool saved) {
  std::lock_guard lock(mu_);
  if (!open_) return false;
  {
    std::lock_guard channelLock(open_->mu_);
    if (open_->value_) return false;
    open_->value_ = saved;
  }
  open_->arrived_.notify_all();
  open_.reset();
  return true;
}

void UpdateAckGate::clear(const std::shared_ptr<Channel>& channel) {
  std::lock_guard lock(mu_);
  // A later begin() may have replaced the channel; that newer one must stay open.
  if (open_ == channel) open_.reset();
}

}  // namespace mathloom
