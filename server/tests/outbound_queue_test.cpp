#include "relay/outbound_queue.hpp"

#include <gtest/gtest.h>

#include <string>

namespace tavelune::relay {
namespace {

Outbound ordered(const std::string& text) {
  return {std::make_shared<const std::string>(text), FrameKind::ordered, 0};
}
Outbound state(const std::string& text, std::uint64_t seq) {
  return {std::make_shared<const std::string>(text), FrameKind::state, seq};
}

std::vector<std::string> drain(OutboundQueue& queue) {
  std::vector<std::string> out;
  while (!queue.empty()) {
    out.push_back(*queue.front().text);
    queue.pop();
  }
  return out;
}

TEST(OutboundQueue, PendingStatesCoalesceWhileOtherFramesKeepTheirOrder) {
  OutboundQueue queue;
  queue.push(ordered("p1"));
  queue.push(state("s1", 1));
  queue.push(ordered("c1"));
  EXPECT_EQ(queue.push(state("s2", 2)), OutboundQueue::Push::coalesced);
  queue.push(ordered("p2"));
  EXPECT_EQ(queue.push(state("s3", 3)), OutboundQueue::Push::coalesced);
  EXPECT_EQ(drain(queue), (std::vector<std::string>{"p1", "s3", "c1", "p2"}));
}

TEST(OutboundQueue, AStateBeingWrittenIsNotReplaced) {
  OutboundQueue queue;
  queue.push(state("s1", 1));
  queue.mark_front_in_flight();
  EXPECT_EQ(queue.push(state("s2", 2)), OutboundQueue::Push::queued);
  EXPECT_EQ(queue.push(state("s3", 3)), OutboundQueue::Push::coalesced);
  EXPECT_EQ(drain(queue), (std::vector<std::string>{"s1", "s3"}));
}

TEST(OutboundQueue, StatesOlderThanOneAlreadyQueuedAreDropped) {
  OutboundQueue queue;
  queue.push({std::make_shared<const std::string>("welcome"), FrameKind::ordered, 5});
  EXPECT_EQ(queue.push(state("s4", 4)), OutboundQueue::Push::stale);
  EXPECT_EQ(queue.push(state("s6", 6)), OutboundQueue::Push::queued);
  EXPECT_EQ(drain(queue), (std::vector<std::string>{"welcome", "s6"}));
}

TEST(OutboundQueue, OrderedFramesAreBounded) {
  OutboundQueue queue;
  for (std::size_t i = 0; i < kMaxQueuedFrames; ++i)
    ASSERT_EQ(queue.push(ordered("x")), OutboundQueue::Push::queued);
  EXPECT_EQ(queue.push(ordered("x")), OutboundQueue::Push::overflow);
  // States still coalesce into one slot however many arrive.
  for (std::uint64_t seq = 1; seq <= 10'000; ++seq) queue.push(state("s", seq));
  EXPECT_EQ(queue.size(), kMaxQueuedFrames + 1);

  OutboundQueue bytes;
  const std::string big(kMaxQueuedBytes / 2 + 1, 'b');
  EXPECT_EQ(bytes.push(ordered(big)), OutboundQueue::Push::queued);
  EXPECT_EQ(bytes.push(ordered(big)), OutboundQueue::Push::overflow);
  EXPECT_EQ(bytes.queued_bytes(), big.size());
  bytes.pop();
  EXPECT_EQ(bytes.queued_bytes(), 0u);
}

}  // namespace
}  // namespace tavelune::relay
