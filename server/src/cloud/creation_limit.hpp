// How many rooms one client may create per hour (a client as common::client_of tells it: an
// address, an IPv6 /64, behind a trusted proxy the address the proxy reports). The count itself is
// kept in the room store (RoomStore::count_creation), shared by every instance.
#pragma once

#include <boost/asio/ip/address.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace tavelune::cloud {

inline constexpr int kRoomsPerClientPerHour = 10;
inline constexpr std::int64_t kCreationWindowMs = 60 * 60 * 1000;

// The key of the client a request counts for (common::client_of).
std::string client_of(const boost::asio::ip::address& peer, std::string_view forwarded_for,
                      bool trust_proxy);

}  // namespace tavelune::cloud
