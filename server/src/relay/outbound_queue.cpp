/*
 * Holds one connection's outgoing frames in a vector that is read from head_ instead of being
 * shifted for each frame sent. push appends at the back, begin_write marks the first frames as
 * being written, and end_write lets go of them and moves head_ past them. Coalescing looks just at
 * entries from head_ + in_flight_ on, so a frame handed to the socket stays in place until its
 * write ends.
 */
#include "relay/outbound_queue.hpp"

#include <utility>

namespace tavelune::relay {

std::size_t OutboundQueue::pending_states() const {
  std::size_t count = 0;
  for (std::size_t i = head_ + in_flight_; i < entries_.size(); ++i)
    if (entries_[i].kind == FrameKind::state) ++count;
  return count;
}

void OutboundQueue::erase_pending_state(bool oldest) {
  const std::size_t first = head_ + in_flight_;
  if (oldest) {
    for (std::size_t i = first; i < entries_.size(); ++i)
      if (entries_[i].kind == FrameKind::state) {
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
    return;
  }
  std::erase_if(entries_, [&, index = std::size_t{0}](const Outbound& entry) mutable {
    return index++ >= first && entry.kind == FrameKind::state;
  });
}

OutboundQueue::Push OutboundQueue::push(Outbound frame, bool writer_blocked) {
  if (frame.state_seq != 0) {
    // With newest_state_seq_ at 7, a late 6 is stale while another 7 still passes; frames numbered
    // 0 skip this test.
    if (frame.state_seq < newest_state_seq_) return Push::stale;
    newest_state_seq_ = frame.state_seq;
  }
  if (frame.kind == FrameKind::state) {
    Push result = Push::queued;
    if (const std::size_t pending = pending_states(); pending > 0) {
      if (writer_blocked) {
        erase_pending_state(false);
        result = Push::coalesced;
      } else if (pending >= kMaxBatchedStates) {
        erase_pending_state(true);
        result = Push::coalesced;
      }
    }
    entries_.push_back(std::move(frame));
    return result;
  }
  // States returned above, so these limits refuse ordered frames alone, though size() also counts
  // waiting states and frames in flight.
  if (size() >= kMaxQueuedFrames || queued_bytes_ + frame.text->payload().size() > kMaxQueuedBytes)
    return Push::overflow;
  queued_bytes_ += frame.text->payload().size();
  entries_.push_back(std::move(frame));
  return Push::queued;
}

void OutboundQueue::end_write() {
  for (std::size_t i = 0; i < in_flight_; ++i) {
    auto& entry = entries_[head_ + i];
    // Mirrors push, which added the bytes of ordered frames only; subtracting a state's would wrap
    // the unsigned total.
    if (entry.kind == FrameKind::ordered) queued_bytes_ -= entry.text->payload().size();
    entry.text.reset();
  }
  head_ += in_flight_;
  in_flight_ = 0;
  if (head_ == entries_.size()) {
    entries_.clear();
    head_ = 0;
    // Give back what a burst made the queue grow to.
    if (entries_.capacity() > 16) entries_.shrink_to_fit();
  } else if (head_ >= 64 && head_ * 2 >= entries_.size()) {
    // Moving the tail waits until the dead front is at least half: 64 written of 128 moves 64
    // entries, 64 of 200 moves none.
    entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(head_));
    head_ = 0;
  }
}

}  // namespace tavelune::relay
