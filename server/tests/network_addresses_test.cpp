// Which of this machine's addresses /api/info offers to phones, and in which order.
#include "app/network_addresses.hpp"

#include <gtest/gtest.h>

namespace tavelune::app {
namespace {

namespace ip = boost::asio::ip;

const auto kEveryInterface = ip::make_address("::");
const auto kEveryIpv4Interface = ip::make_address("0.0.0.0");

// A laptop with Docker and a VPN, as getifaddrs lists it: loopback first, bridges before Wi-Fi.
const std::vector<InterfaceAddress> kLaptop = {
    {"lo", "127.0.0.1", true, true},
    {"lo", "::1", true, true},
    {"docker0", "172.17.0.1", true, false},
    {"br-5f2a", "172.18.0.1", true, false},
    {"wlp2s0", "192.168.1.23", true, false},
    {"wlp2s0", "2a01:e0a:1f:3c20::17", true, false},
    {"wlp2s0", "fd12:3456::17", true, false},
    {"wlp2s0", "fe80::1c2d:3eff:fe4f:5a6b", true, false},
    {"docker0", "fe80::42:acff:fe11:1", true, false},
    {"docker0", "fd00:dead::1", true, false},
    {"tun0", "10.8.0.6", true, false},
    {"enp3s0", "10.0.0.5", false, false},  // cable unplugged, interface down
    {"enp0s31f6", "169.254.12.7", true, false},
    {"wlp2s0", "192.168.1.23", true, false},  // listed twice (two labels of one address)
};

TEST(ReachableAddresses, LanFirstIpv6BracketedBridgesLastLinkLocalAndLoopbackLeftOut) {
  EXPECT_EQ(reachable_addresses(kEveryInterface, kLaptop),
            (std::vector<std::string>{"192.168.1.23", "[2a01:e0a:1f:3c20::17]", "[fd12:3456::17]",
                                      "169.254.12.7", "172.17.0.1", "172.18.0.1", "10.8.0.6",
                                      "[fd00:dead::1]"}));
}

TEST(ReachableAddresses, FollowWhatTheServerListensOn) {
  // IPv4 only: no IPv6 link would reach it.
  EXPECT_EQ(reachable_addresses(kEveryIpv4Interface, kLaptop),
            (std::vector<std::string>{"192.168.1.23", "169.254.12.7", "172.17.0.1", "172.18.0.1",
                                      "10.8.0.6"}));
  // One address: that one, whatever the interfaces.
  EXPECT_EQ(reachable_addresses(ip::make_address("192.168.1.23"), kLaptop),
            (std::vector<std::string>{"192.168.1.23"}));
  EXPECT_EQ(reachable_addresses(ip::make_address("2a01:e0a:1f:3c20::17"), {}),
            (std::vector<std::string>{"[2a01:e0a:1f:3c20::17]"}));
  // Loopback or link-local only: nothing a phone can use.
  EXPECT_TRUE(reachable_addresses(ip::make_address("127.0.0.1"), kLaptop).empty());
  EXPECT_TRUE(reachable_addresses(ip::make_address("::1"), kLaptop).empty());
  EXPECT_TRUE(reachable_addresses(ip::make_address("fe80::1"), kLaptop).empty());
}

TEST(ReachableAddresses, NothingUsableGivesAnEmptyList) {
  EXPECT_TRUE(reachable_addresses(kEveryInterface, {}).empty());
  EXPECT_TRUE(reachable_addresses(kEveryInterface, {{"lo", "127.0.0.1", true, true},
                                                    {"eth0", "fe80::1", true, false},
                                                    {"eth0", "not an address", true, false},
                                                    {"eth0", "224.0.0.251", true, false}})
                  .empty());
}

TEST(ReachableAddresses, ThisMachineListsNoLoopbackAndOnlyBracketedIpv6) {
  for (const auto& address : lan_addresses(kEveryInterface)) {
    EXPECT_FALSE(address.starts_with("127.")) << address;
    EXPECT_NE(address, "[::1]");
    EXPECT_FALSE(address.starts_with("[fe80:")) << address;
    if (address.find(':') != std::string::npos) {
      EXPECT_TRUE(address.front() == '[' && address.back() == ']') << address;
    }
  }
}

}  // namespace
}  // namespace tavelune::app
