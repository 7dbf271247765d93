#include "app/network_addresses.hpp"

#include <algorithm>
#include <iterator>
#include <string_view>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace tavelune::app {

namespace {

namespace ip = boost::asio::ip;

// Interfaces that are not the machine's own network connection: container and virtual-machine
// bridges, their virtual ethernet pairs, and tunnels. A phone on the Wi-Fi cannot reach them.
constexpr std::string_view kVirtualInterfacePrefixes[] = {
    "docker", "br-",  "veth",  "virbr",   "lxcbr", "lxdbr", "cni", "flannel",   "cali", "weave",
    "podman", "kube", "vmnet", "vboxnet", "tun",   "tap",   "wg",  "tailscale", "zt",   "utun",
};

bool is_virtual_interface(std::string_view name) {
  return std::any_of(std::begin(kVirtualInterfacePrefixes), std::end(kVirtualInterfacePrefixes),
                     [&](std::string_view prefix) { return name.starts_with(prefix); });
}

bool is_ipv4_link_local(const ip::address_v4& a) {
  return (a.to_uint() & 0xFFFF0000u) == 0xA9FE0000u;
}

// Lower ranks come first.
enum Rank { kLanV4, kLanV6, kLanV4LinkLocal, kVirtualV4, kVirtualV6, kLeftOut };

bool usable(const ip::address& address) {
  if (address.is_loopback() || address.is_unspecified() || address.is_multicast()) return false;
  return address.is_v4() || !(address.to_v6().is_link_local() || address.to_v6().is_v4_mapped());
}

Rank rank_of(const InterfaceAddress& entry, const ip::address& address, bool with_ipv6) {
  if (!entry.up || entry.loopback || !usable(address) || (address.is_v6() && !with_ipv6))
    return kLeftOut;
  const bool virtual_interface = is_virtual_interface(entry.interface);
  if (address.is_v6()) return virtual_interface ? kVirtualV6 : kLanV6;
  if (virtual_interface) return kVirtualV4;
  return is_ipv4_link_local(address.to_v4()) ? kLanV4LinkLocal : kLanV4;
}

std::string link_host(const ip::address& address) {
  return address.is_v6() ? "[" + address.to_string() + "]" : address.to_string();
}

}  // namespace

std::vector<std::string> reachable_addresses(const ip::address& bound,
                                             const std::vector<InterfaceAddress>& found) {
  if (!bound.is_unspecified()) {
    if (!usable(bound)) return {};
    return {link_host(bound)};
  }
  std::vector<std::pair<Rank, std::string>> ranked;
  for (const auto& entry : found) {
    boost::system::error_code ec;
    const auto address = ip::make_address(entry.address, ec);
    if (ec) continue;
    const Rank rank = rank_of(entry, address, bound.is_v6());
    if (rank == kLeftOut) continue;
    std::string text = link_host(address);
    const bool seen =
        std::any_of(ranked.begin(), ranked.end(), [&](const auto& r) { return r.second == text; });
    if (!seen) ranked.emplace_back(rank, std::move(text));
  }
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> out;
  out.reserve(ranked.size());
  for (auto& [_, text] : ranked) out.push_back(std::move(text));
  return out;
}

std::vector<std::string> lan_addresses(const ip::address& bound) {
  std::vector<InterfaceAddress> found;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return {};
  for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
    if (!entry->ifa_addr) continue;
    const int family = entry->ifa_addr->sa_family;
    char text[INET6_ADDRSTRLEN] = {};
    const void* bytes = nullptr;
    if (family == AF_INET)
      bytes = &reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr;
    else if (family == AF_INET6)
      bytes = &reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr)->sin6_addr;
    else
      continue;
    if (!inet_ntop(family, bytes, text, sizeof text)) continue;
    found.push_back({entry->ifa_name ? entry->ifa_name : "", text, (entry->ifa_flags & IFF_UP) != 0,
                     (entry->ifa_flags & IFF_LOOPBACK) != 0});
  }
  freeifaddrs(list);
  return reachable_addresses(bound, found);
}

}  // namespace tavelune::app
