// Per-client limits without sockets: who a client is, how its connections and its hello waits are
// counted, and its share of the incoming budget.
#include "common/client_limits.hpp"

#include <gtest/gtest.h>

namespace tavelune::common {
namespace {

namespace ip = boost::asio::ip;

TEST(ClientAddress, IsAnAddressOrAnIpv6BlockAndKnowsThisMachine) {
  struct Case {
    const char* address;
    const char* key;
    bool on_this_machine;
  };
  const Case cases[] = {
      {"203.0.113.7", "203.0.113.7", false},
      {"2001:db8:1:2:aaaa::1", "2001:db8:1:2::/64", false},
      {"2001:db8:1:2:bbbb::9", "2001:db8:1:2::/64", false},  // the same subscriber
      {"::ffff:203.0.113.7", "203.0.113.7", false},
      {"127.0.0.1", "127.0.0.1", true},
      {"127.0.0.2", "127.0.0.2", true},
      {"::1", "::/64", true},
      {"::ffff:127.0.0.1", "127.0.0.1", true},
  };
  for (const auto& c : cases) {
    const auto client = client_at(ip::make_address(c.address));
    EXPECT_EQ(client.key, c.key) << c.address;
    EXPECT_EQ(client.on_this_machine, c.on_this_machine) << c.address;
  }
  // Behind our proxy, the client it names (several lines already joined into one list).
  EXPECT_EQ(client_of(ip::make_address("127.0.0.1"), "198.51.100.9, 203.0.113.7", true).key,
            "203.0.113.7");
  EXPECT_FALSE(client_of(ip::make_address("127.0.0.1"), "203.0.113.7", true).on_this_machine);
}

TEST(ClientTable, CountsConnectionsAndHelloWaitsUpToTheirLimits) {
  ClientTable table(ClientLimits{3, 2, 1000});
  const Client a{"203.0.113.7", false};
  const Client b{"198.51.100.1", false};
  std::vector<ClientSlot> slots;
  for (int i = 0; i < 3; ++i) slots.push_back(*table.connect(a));
  EXPECT_FALSE(table.connect(a)) << "a fourth connection of one client";
  EXPECT_TRUE(table.connect(b)) << "another client is counted apart";

  EXPECT_TRUE(slots[0].wait_for_hello());
  EXPECT_TRUE(slots[0].wait_for_hello()) << "one connection waits once";
  EXPECT_TRUE(slots[1].wait_for_hello());
  EXPECT_FALSE(slots[2].wait_for_hello());
  slots[0].admitted();
  EXPECT_TRUE(slots[2].wait_for_hello());

  // A slot counts as long as it lives, wherever it moved; ending it frees its wait too.
  ClientSlot moved = std::move(slots[1]);
  slots.erase(slots.begin() + 1);
  EXPECT_EQ(table.connections(a.key), 3u);
  { ClientSlot gone = std::move(moved); }
  EXPECT_EQ(table.connections(a.key), 2u);
  auto next = table.connect(a);
  ASSERT_TRUE(next);
  EXPECT_TRUE(next->wait_for_hello());
  slots.clear();
  next.reset();
  EXPECT_EQ(table.connections(a.key), 0u);

  // This machine is never limited.
  const Client local{"127.0.0.1", true};
  for (int i = 0; i < 10; ++i) {
    auto slot = table.connect(local);
    ASSERT_TRUE(slot);
    EXPECT_TRUE(slot->wait_for_hello());
    slots.push_back(std::move(*slot));
  }
  EXPECT_EQ(table.connections(local.key), 0u);
}

TEST(ClientTable, AClientsConnectionsShareOneSliceOfTheBudget) {
  ClientTable table(ClientLimits{10, 10, 100});
  IncomingBudget budget(250);
  auto first = *table.connect(Client{"203.0.113.7", false});
  auto second = *table.connect(Client{"203.0.113.7", false});
  auto other = *table.connect(Client{"198.51.100.1", false});
  BudgetShare a(budget), b(budget), c(budget), local(budget);
  a.draw_from(budget, first.incoming());
  b.draw_from(budget, second.incoming());
  c.draw_from(budget, other.incoming());
  EXPECT_TRUE(a.set(60));
  EXPECT_FALSE(b.set(50)) << "the client's two connections would hold 110 of its 100";
  EXPECT_EQ(budget.in_use(), 60u) << "a refused share takes nothing";
  EXPECT_TRUE(b.set(40));
  EXPECT_TRUE(c.set(100));
  EXPECT_FALSE(local.set(60)) << "the whole budget is still the bound";
  EXPECT_TRUE(local.set(50));
  a.set(0);
  EXPECT_TRUE(b.set(100));
  // Moving to another budget gives everything back to the first.
  IncomingBudget pool(10);
  c.draw_from(pool, nullptr);
  EXPECT_EQ(budget.in_use(), 150u);
}

}  // namespace
}  // namespace tavelune::common
