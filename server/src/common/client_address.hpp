// Who "one client" is, for the limits counted per client: the peer's address, or behind a trusted
// proxy the address that proxy reports. IPv6 clients are counted per /64, the block one subscriber
// usually holds, so that changing addresses inside it does not reset a count.
#pragma once

#include <boost/asio/ip/address.hpp>

#include <string>
#include <string_view>

namespace tavelune::common {

struct Client {
  std::string key;  // "203.0.113.7", or "2001:db8:1:2::/64"
  // A loopback address: this machine itself (the desktop host's windows, OBS on the same
  // computer) or, without --trust-proxy, a proxy in front that every visitor would share.
  bool on_this_machine = false;
};

Client client_at(const boost::asio::ip::address& address);

// The client a request counts for. With `trust_proxy`, the last address in X-Forwarded-For (the
// one our own proxy appended; earlier entries come from the client and prove nothing). Without it,
// or when the header holds no address, the peer.
Client client_of(const boost::asio::ip::address& peer, std::string_view forwarded_for,
                 bool trust_proxy);

}  // namespace tavelune::common
