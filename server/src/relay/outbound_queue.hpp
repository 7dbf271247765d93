// One connection's frames waiting to be written. Frames that arrive while the socket takes
// everything are written together in one gathered write. While a write is blocked (the peer reads
// slower than we send), pending states coalesce: only the newest is worth sending (newest-wins).
// Every other frame (welcome, presence, command, control frames) keeps its order. Memory is
// bounded: past the limits the owner drops the connection.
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

// Ordered frames a stalled reader may owe before it is dropped. States hardly count: at most one
// waits behind a blocked write, and its text is shared with every other recipient.
inline constexpr std::size_t kMaxQueuedFrames = 1024;
inline constexpr std::size_t kMaxQueuedBytes = 4u * 1024 * 1024;
// States written together in one gathered write when they arrive in one burst; beyond that even
// an unblocked queue keeps only the newest ones.
inline constexpr std::size_t kMaxBatchedStates = 64;

class OutboundQueue {
 public:
  enum class Push { queued, coalesced, stale, overflow };

  // `writer_blocked`: a write is waiting for the socket, so pending states collapse to the newest.
  Push push(Outbound frame, bool writer_blocked);

  bool empty() const { return size() == 0; }
  std::size_t size() const { return entries_.size() - head_; }
  const Outbound& at(std::size_t i) const { return entries_[head_ + i]; }

  // The first `count` frames are being written; they are never coalesced away.
  void begin_write(std::size_t count) { in_flight_ = count; }
  std::size_t in_flight() const { return in_flight_; }
  // The frames of the current write are all out.
  void end_write();

  std::size_t queued_bytes() const { return queued_bytes_; }

 private:
  std::size_t pending_states() const;
  void erase_pending_state(bool oldest);

  // A vector used as a queue: no allocation while idle, unlike std::deque.
  std::vector<Outbound> entries_;
  std::size_t head_ = 0;
  std::size_t in_flight_ = 0;
  std::size_t queued_bytes_ = 0;  // ordered frames only
  std::uint64_t newest_state_seq_ = 0;
};

}  // namespace tavelune::relay
