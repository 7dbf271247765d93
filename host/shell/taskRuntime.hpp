// The shell's asynchronous task runtime: background tasks on worker threads, drained at exit.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace tavelune::shell {

class TaskRuntime {
 public:
  TaskRuntime() = default;
  TaskRuntime(const TaskRuntime&) = delete;
  TaskRuntime& operator=(const TaskRuntime&) = delete;

  /// Runs `task` on a worker thread of its own; does not wait for it.
  void spawn(std::function<void()> task);
  /// Waits until every task has ended or `limit` has passed; true when all have ended.
  bool drain(std::chrono::milliseconds limit);

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable done;
    int running = 0;
  };
  // Shared with the tasks, so a task that outlives the runtime (abandoned at exit) stays sound.
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace tavelune::shell
