/*
 * Checks the tally one instance keeps of the others' pages in a room, by feeding a single object a
 * sequence of puts, a full replacement and removals. Each step starts from the figures the
 * previous one left, so their order matters.
 */
#include "cloud/instance_presence.hpp"

#include <gtest/gtest.h>

namespace tavelune::cloud {
namespace {

using relay::Figures;

TEST(InstancePresence, SumsTheOtherInstancesAndSaysWhoIsNewAndWhenTheSumMoves) {
  InstancePresence others;
  EXPECT_FALSE(others.served_elsewhere("r"));
  // Loaded elsewhere without a page: served there, counting nothing yet.
  auto change = others.put("r", "b", Figures{false, 0});
  EXPECT_TRUE(change.newcomer);
  EXPECT_FALSE(change.sum_changed);
  EXPECT_TRUE(others.served_elsewhere("r"));

  change = others.put("r", "b", Figures{true, 2});
  EXPECT_FALSE(change.newcomer);
  EXPECT_TRUE(change.sum_changed);
  others.put("r", "c", Figures{false, 3});
  // The flag is true if any instance has it, and the counts add up: 2 + 3.
  EXPECT_EQ(others.sum("r"), (Figures{true, 5}));
  EXPECT_EQ(others.sum("elsewhere"), (Figures{false, 0}));

  // A fresh read: b is gone (silent, or it stopped), d came.
  change = others.replace("r", {{"c", Figures{false, 3}}, {"d", Figures{false, 1}}});
  // Only d is new; losing b drops the sum from 5 to 3 + 1.
  EXPECT_TRUE(change.newcomer);
  EXPECT_TRUE(change.sum_changed);
  EXPECT_EQ(others.sum("r"), (Figures{false, 4}));
  change = others.replace("r", {{"c", Figures{false, 3}}, {"d", Figures{false, 1}}});
  EXPECT_FALSE(change.newcomer || change.sum_changed);

  EXPECT_TRUE(others.remove("r", "c").sum_changed);
  others.remove("r", "d");
  EXPECT_FALSE(others.served_elsewhere("r"));
  // Removing an absent instance changes nothing.
  EXPECT_FALSE(others.remove("r", "d").sum_changed);
}

}  // namespace
}  // namespace tavelune::cloud
