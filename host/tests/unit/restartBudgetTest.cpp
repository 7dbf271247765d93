/*
 * Feeds RestartBudget made-up end times and compares its decisions with a table, so a minute
 * passes without any waiting.
 */
#include <gtest/gtest.h>

#include "app/localServer.hpp"

using namespace tavelune;
using namespace std::chrono_literals;
using host::RestartBudget;

namespace {

struct BudgetCase {
  const char* note;
  std::vector<std::chrono::milliseconds> ends;  // when the server ended, from the first end
  std::vector<bool> granted;
};

TEST(RestartBudget, GrantsAFewRestartsPerSlidingWindow) {
  // The rows below are worked out for these two values; a change to either stops the build here.
  static_assert(host::kMaxRestartsPerWindow == 3 && host::kRestartWindow == 60s);
  const BudgetCase cases[] = {
      {"a crash loop gets three restarts, then none",
       {0s, 1s, 2s, 3s, 4s},
       {true, true, true, false, false}},
      {"a restart leaves the window after a full minute",
       {0s, 1s, 2s, 59s, 60s},
       {true, true, true, false, true}},
      {"rare crashes are always restarted",
       {0s, 50s, 100s, 150s, 200s, 250s},
       {true, true, true, true, true, true}},
  };
  for (const auto& c : cases) {
    RestartBudget budget;
    const auto start = RestartBudget::Clock::now();
    std::vector<bool> granted;
    // In the second case 59s is refused, as 0s, 1s and 2s still count. At 60s the first has just
    // left, and the refusal at 59s took no place, so the restart is granted.
    for (auto at : c.ends) granted.push_back(budget.take(start + at));
    EXPECT_EQ(granted, c.granted) << c.note;
  }
}

}  // namespace
