/*
 * Drives the send queue by hand in place of a socket: push adds a frame, begin_write marks the
 * first few as in flight, and end_write removes them. The last argument of push tells whether a
 * write is blocked, which decides if waiting states are merged into the newest or kept one by one.
 * Ordered frames are never merged, only refused once the queue is full. The tests pin the order of
 * what goes out, which states may vanish, and the limits on frames and bytes.
 */
#include "relay/outbound_queue.hpp"

#include <gtest/gtest.h>

#include <string>

namespace tavelune::relay {
namespace {

// Sequence 0, since these frames carry no state and must not make a later one look old.
Outbound ordered(const std::string& text) { return {make_frame(text), FrameKind::ordered, 0}; }
Outbound state(const std::string& text, std::uint64_t seq) {
  return {make_frame(text), FrameKind::state, seq};
}

// Writes everything queued, as the session does when the socket takes it all.
std::vector<std::string> write_all(OutboundQueue& queue) {
  std::vector<std::string> out;
  // The payloads are copied between begin_write and end_write because end_write removes the
  // frames; that removal is also what ends the loop.
  while (!queue.empty()) {
    queue.begin_write(queue.size());
    for (std::size_t i = 0; i < queue.size(); ++i) out.emplace_back(queue.at(i).text->payload());
    queue.end_write();
  }
  return out;
}

TEST(OutboundQueue, FramesOfOneBurstAreAllWrittenWhenTheSocketKeepsUp) {
  OutboundQueue queue;
  queue.push(ordered("p1"), false);
  EXPECT_EQ(queue.push(state("s1", 1), false), OutboundQueue::Push::queued);
  queue.push(ordered("c1"), false);
  EXPECT_EQ(queue.push(state("s2", 2), false), OutboundQueue::Push::queued);
  EXPECT_EQ(write_all(queue), (std::vector<std::string>{"p1", "s1", "c1", "s2"}));
}

// A merged state does not inherit the place of the one it replaces. s2 stood between p1 and c1,
// yet s4 goes out after c1, so no ordered frame is overtaken by a state pushed after it.
TEST(OutboundQueue, WhileAWriteIsBlockedPendingStatesCoalesceAndOthersKeepOrder) {
  OutboundQueue queue;
  queue.push(state("s1", 1), false);
  queue.begin_write(1);  // s1 is being written and the socket is full
  queue.push(ordered("p1"), true);
  EXPECT_EQ(queue.push(state("s2", 2), true), OutboundQueue::Push::queued);
  queue.push(ordered("c1"), true);
  EXPECT_EQ(queue.push(state("s3", 3), true), OutboundQueue::Push::coalesced);
  EXPECT_EQ(queue.push(state("s4", 4), true), OutboundQueue::Push::coalesced);
  EXPECT_EQ(queue.size(), 4u);  // s1 (in flight), p1, c1, s4
  queue.end_write();
  EXPECT_EQ(write_all(queue), (std::vector<std::string>{"p1", "c1", "s4"}));
}

TEST(OutboundQueue, AStateBeingWrittenIsNeverCoalescedAway) {
  OutboundQueue queue;
  queue.push(state("s1", 1), false);
  queue.push(state("s2", 2), false);
  queue.begin_write(2);
  // Two states are ahead of s3 but both are in flight, so it takes a new slot; s4 then finds s3
  // waiting and replaces it.
  EXPECT_EQ(queue.push(state("s3", 3), true), OutboundQueue::Push::queued);
  EXPECT_EQ(queue.push(state("s4", 4), true), OutboundQueue::Push::coalesced);
  queue.end_write();
  EXPECT_EQ(write_all(queue), (std::vector<std::string>{"s4"}));
}

TEST(OutboundQueue, StatesOlderThanOneAlreadyQueuedAreDropped) {
  OutboundQueue queue;
  // An ordered frame can carry a sequence too. This one counts as state 5, so 4 is older and
  // dropped while 6 is queued.
  queue.push({make_frame("welcome"), FrameKind::ordered, 5}, false);
  EXPECT_EQ(queue.push(state("s4", 4), false), OutboundQueue::Push::stale);
  EXPECT_EQ(queue.push(state("s6", 6), false), OutboundQueue::Push::queued);
  EXPECT_EQ(write_all(queue), (std::vector<std::string>{"welcome", "s6"}));
}

TEST(OutboundQueue, EvenAnUnblockedBurstKeepsABoundedNumberOfStates) {
  OutboundQueue queue;
  for (std::uint64_t seq = 1; seq <= 10 * kMaxBatchedStates; ++seq)
    queue.push(state(std::to_string(seq), seq), false);
  EXPECT_EQ(queue.size(), kMaxBatchedStates);
  // It is the older states that give way: the last one pushed is still at the end, so the reader
  // finishes on the current state.
  EXPECT_EQ(queue.at(queue.size() - 1).text->payload(), std::to_string(10 * kMaxBatchedStates));
}

TEST(OutboundQueue, OrderedFramesAreBounded) {
  OutboundQueue queue;
  for (std::size_t i = 0; i < kMaxQueuedFrames; ++i)
    ASSERT_EQ(queue.push(ordered("x"), true), OutboundQueue::Push::queued);
  EXPECT_EQ(queue.push(ordered("x"), true), OutboundQueue::Push::overflow);
  // States still coalesce into one slot however many arrive.
  for (std::uint64_t seq = 1; seq <= 10'000; ++seq) queue.push(state("s", seq), true);
  // The extra one is the single waiting state, which is let in although the ordered frames have
  // used up their limit.
  EXPECT_EQ(queue.size(), kMaxQueuedFrames + 1);

  OutboundQueue bytes;
  // Just over half the limit, so one fits and two do not: with a limit of 100 each would be 51,
  // and 102 is too much.
  const std::string big(kMaxQueuedBytes / 2 + 1, 'b');
  EXPECT_EQ(bytes.push(ordered(big), true), OutboundQueue::Push::queued);
  EXPECT_EQ(bytes.push(ordered(big), true), OutboundQueue::Push::overflow);
  // The refused frame leaves no trace in the byte count, and end_write gives back the bytes of the
  // one that was written.
  EXPECT_EQ(bytes.queued_bytes(), big.size());
  bytes.begin_write(1);
  bytes.end_write();
  EXPECT_EQ(bytes.queued_bytes(), 0u);
}

}  // namespace
}  // namespace tavelune::relay
