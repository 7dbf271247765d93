#include "relay/outbound_queue.hpp"

#include <utility>

namespace tavelune::relay {

OutboundQueue::Push OutboundQueue::push(Outbound frame) {
  if (frame.state_seq != 0) {
    if (frame.state_seq < newest_state_seq_) return Push::stale;
    newest_state_seq_ = frame.state_seq;
  }
  if (frame.kind == FrameKind::state) {
    // Replace a waiting state in place (there is at most one), unless it is being written.
    for (std::size_t i = head_; i < entries_.size(); ++i) {
      if (entries_[i].kind != FrameKind::state) continue;
      if (i == head_ && front_in_flight_) continue;
      entries_[i] = std::move(frame);
      return Push::coalesced;
    }
    entries_.push_back(std::move(frame));
    return Push::queued;
  }
  if (size() >= kMaxQueuedFrames || queued_bytes_ + frame.text->size() > kMaxQueuedBytes)
    return Push::overflow;
  queued_bytes_ += frame.text->size();
  entries_.push_back(std::move(frame));
  return Push::queued;
}

void OutboundQueue::pop() {
  if (entries_[head_].kind == FrameKind::ordered) queued_bytes_ -= entries_[head_].text->size();
  entries_[head_].text.reset();
  ++head_;
  front_in_flight_ = false;
  if (head_ == entries_.size()) {
    entries_.clear();
    head_ = 0;
    // Give back what a burst made the queue grow to.
    if (entries_.capacity() > 16) entries_.shrink_to_fit();
  } else if (head_ >= 64 && head_ * 2 >= entries_.size()) {
    entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(head_));
    head_ = 0;
  }
}

}  // namespace tavelune::relay
