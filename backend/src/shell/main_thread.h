#pragma once
// GTK and WebKit objects live on the main thread. Work from other threads
// (bridge calls, backend tasks) reaches them through these two helpers.

#include <functional>
#include <future>
#include <type_traits>

namespace mathloom {

// Runs `task` on the GTK main loop soon; returns at once.
void postToMainThread(std::function<void()> task);

bool onMainThread();

// Runs `task` on the main thread and waits for its value. Called on the main
// thread it simply runs `task`.
template <typename F>
auto runOnMainThreadAndWait(F task) -> std::invoke_result_t<F> {
  using T = std::invoke_result_t<F>;
  if (onMainThread()) return task();
  std::promise<T> done;
  auto answer = done.get_future();
  postToMainThread([&] {
    if constexpr (std::is_void_v<T>) {
      task();
      done.set_value();
    } else {
      done.set_value(task());
    }
  });
  return answer.get();
}

}  // namespace mathloom
