#include "cloud/creation_limit.hpp"

#include "common/client_address.hpp"

namespace tavelune::cloud {

namespace ip = boost::asio::ip;

std::string client_of(const ip::address& peer, std::string_view forwarded_for, bool trust_proxy) {
  return common::client_of(peer, forwarded_for, trust_proxy).key;
}

bool CreationLimit::try_acquire(const std::string& client, std::int64_t now_ms) {
  std::lock_guard lock(mutex_);
  forget_old(now_ms);
  auto& times = recent_[client];
  if (times.size() >= static_cast<std::size_t>(kRoomsPerClientPerHour)) return false;
  times.push_back(now_ms);
  order_.emplace_back(now_ms, client);
  while (recent_.size() > kMaxTrackedClients && !order_.empty()) {
    auto oldest = order_.front();
    order_.pop_front();
    auto found = recent_.find(oldest.second);
    if (found == recent_.end()) continue;
    if (!found->second.empty()) found->second.pop_front();
    if (found->second.empty()) recent_.erase(found);
  }
  return true;
}

void CreationLimit::release(const std::string& client) {
  std::lock_guard lock(mutex_);
  auto found = recent_.find(client);
  if (found == recent_.end() || found->second.empty()) return;
  found->second.pop_back();
  // Its entry in order_ stays; forget_old tolerates entries with no count behind them.
}

void CreationLimit::forget_old(std::int64_t now_ms) {
  while (!order_.empty() && now_ms - order_.front().first >= kCreationWindowMs) {
    const auto& [at, client] = order_.front();
    auto found = recent_.find(client);
    if (found != recent_.end()) {
      auto& times = found->second;
      while (!times.empty() && now_ms - times.front() >= kCreationWindowMs) times.pop_front();
      if (times.empty()) recent_.erase(found);
    }
    order_.pop_front();
  }
}

}  // namespace tavelune::cloud
