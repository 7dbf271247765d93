// How many rooms one client may create per hour (a client as common::client_of tells it: an
// address, an IPv6 /64, behind a trusted proxy the address the proxy reports).
#pragma once

#include <boost/asio/ip/address.hpp>

#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tavelune::cloud {

inline constexpr int kRoomsPerClientPerHour = 10;
inline constexpr std::int64_t kCreationWindowMs = 60 * 60 * 1000;
// Clients remembered at once; past this, the oldest windows are forgotten first.
inline constexpr std::size_t kMaxTrackedClients = 100'000;

// The key of the client a request counts for (common::client_of).
std::string client_of(const boost::asio::ip::address& peer, std::string_view forwarded_for,
                      bool trust_proxy);

class CreationLimit {
 public:
  // Counts one creation for `client` at `now_ms` unless it already made kRoomsPerClientPerHour in
  // the last hour. Returns whether it may go ahead.
  bool try_acquire(const std::string& client, std::int64_t now_ms);
  // Gives back a count for a creation that failed on our side.
  void release(const std::string& client);

 private:
  void forget_old(std::int64_t now_ms);

  std::mutex mutex_;
  std::unordered_map<std::string, std::deque<std::int64_t>> recent_;
  std::deque<std::pair<std::int64_t, std::string>> order_;  // every acquisition, oldest first
};

}  // namespace tavelune::cloud
