// This machine's addresses as other devices on the network reach it.
#pragma once

#include <boost/asio/ip/address.hpp>

#include <string>
#include <vector>

namespace tavelune::app {

// One address of one interface, as the system lists it.
struct InterfaceAddress {
  std::string interface;  // "eth0", "wlp2s0", "docker0" ...
  std::string address;    // numeric, IPv4 or IPv6, without a zone ("%eth0")
  bool up = true;
  bool loopback = false;  // the interface is a loopback one
};

// The addresses a phone on the network could use to reach a server listening on `bound`, best
// first, each written as the host part of an http link: IPv6 in brackets.
// - Listening on "::" (IPv4 and IPv6) every address of `found` counts, on "0.0.0.0" the IPv4 ones;
//   on one address, that address alone.
// - Loopback, unspecified, multicast and IPv6 link-local addresses are left out (a link-local
//   address needs a zone, which a link cannot carry).
// - IPv4 before IPv6, and the addresses of container bridges, virtual machines' networks and
//   tunnels after the others; otherwise the system's order, without duplicates.
std::vector<std::string> reachable_addresses(const boost::asio::ip::address& bound,
                                             const std::vector<InterfaceAddress>& found);

// reachable_addresses() over the interfaces of this machine right now: a stable order from one
// call to the next.
std::vector<std::string> lan_addresses(const boost::asio::ip::address& bound);

}  // namespace tavelune::app
