#include "taskRuntime.hpp"

#include <thread>

namespace tavelune::shell {

void TaskRuntime::spawn(std::function<void()> task) {
  {
    std::lock_guard lock(state_->mutex);
    ++state_->running;
  }
  // Detached: a task still running at process end is abandoned with the process.
  std::thread([state = state_, task = std::move(task)] {
    task();
    std::lock_guard lock(state->mutex);
    --state->running;
    state->done.notify_all();
  }).detach();
}

bool TaskRuntime::drain(std::chrono::milliseconds limit) {
  std::unique_lock lock(state_->mutex);
  return state_->done.wait_for(lock, limit, [&] { return state_->running == 0; });
}

}  // namespace tavelune::shell
