// One connection's frames waiting to be written. States coalesce (only the newest is worth
// sending, newest-wins); every other frame (welcome, presence, command) keeps its order.
// Memory is bounded: past the limits the owner drops the connection.
#pragma once

#include "relay/frames.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavelune::relay {

enum class FrameKind { ordered, state };

struct Outbound {
  FramePtr text;
  FrameKind kind = FrameKind::ordered;
  // Room-wide order of states (and of welcomes, which carry one): a state older than one already
  // queued or sent is stale and dropped, whatever order the threads delivered them in.
  std::uint64_t state_seq = 0;
};

// Ordered frames a stalled reader may owe before it is dropped. States do not count: at most one
// waits, and its text is shared with every other recipient.
inline constexpr std::size_t kMaxQueuedFrames = 1024;
inline constexpr std::size_t kMaxQueuedBytes = 4u * 1024 * 1024;

class OutboundQueue {
 public:
  enum class Push { queued, coalesced, stale, overflow };

  Push push(Outbound frame);

  bool empty() const { return entries_.size() == head_; }
  // The frame to write next; stays in place (and is never coalesced away) until pop().
  const Outbound& front() const { return entries_[head_]; }
  void pop();

  std::size_t size() const { return entries_.size() - head_; }
  std::size_t queued_bytes() const { return queued_bytes_; }

 private:
  // A vector used as a queue: no allocation while idle, unlike std::deque.
  std::vector<Outbound> entries_;
  std::size_t head_ = 0;
  std::size_t queued_bytes_ = 0;  // ordered frames only
  std::uint64_t newest_state_seq_ = 0;
  bool front_in_flight_ = false;

 public:
  // The writer marks the front as being written so a newer state does not replace it mid-write.
  void mark_front_in_flight() { front_in_flight_ = true; }
};

}  // namespace tavelune::relay
