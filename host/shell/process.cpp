/*
 * Hands child events from producers to one consumer through a mutex-guarded queue, where a single
 * condition variable carries news of new events, freed room and closing.
 */
#include "process.hpp"

namespace tavelune::shell {

std::optional<ChildEvent> ChildEventStream::next() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return !queue_.empty() || closed_; });
  if (queue_.empty()) return std::nullopt;
  ChildEvent event = std::move(queue_.front());
  queue_.pop_front();
  queuedBytes_ -= event.text.size();
  changed_.notify_all();
  return event;
}

void ChildEventStream::push(ChildEvent event, bool mayBlock) {
  std::unique_lock lock(mutex_);
  if (mayBlock) {
    changed_.wait(lock, [&] {
      return (queue_.size() < kCapacity && queuedBytes_ < kCapacityBytes) || closed_;
    });
  }
  // Events pushed after close() are dropped, while those already queued can still be taken by
  // next().
  if (closed_) return;
  queuedBytes_ += event.text.size();
  queue_.push_back(std::move(event));
  changed_.notify_all();
}

void ChildEventStream::close() {
  std::lock_guard lock(mutex_);
  closed_ = true;
  changed_.notify_all();
}

}  // namespace tavelune::shell
