#include "cloud/creation_limit.hpp"

namespace tavelune::cloud {

namespace ip = boost::asio::ip;

namespace {

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::string key_of(const ip::address& address) {
  if (address.is_v6()) {
    const auto v6 = address.to_v6();
    if (v6.is_v4_mapped()) return ip::make_address_v4(ip::v4_mapped, v6).to_string();
    auto bytes = v6.to_bytes();
    for (std::size_t i = 8; i < bytes.size(); ++i) bytes[i] = 0;
    return ip::address_v6(bytes).to_string() + "/64";
  }
  return address.to_string();
}

}  // namespace

std::string client_of(const ip::address& peer, std::string_view forwarded_for, bool trust_proxy) {
  if (trust_proxy && !forwarded_for.empty()) {
    const auto comma = forwarded_for.rfind(',');
    auto last =
        trim(comma == std::string_view::npos ? forwarded_for : forwarded_for.substr(comma + 1));
    // "[v6]:port" and "v4:port" forms some proxies write.
    if (last.starts_with('[')) {
      const auto close = last.find(']');
      if (close != std::string_view::npos) last = last.substr(1, close - 1);
    } else if (last.find(':') == last.rfind(':') && last.find(':') != std::string_view::npos) {
      last = last.substr(0, last.find(':'));
    }
    boost::system::error_code ec;
    const auto address = ip::make_address(std::string(last), ec);
    if (!ec) return key_of(address);
  }
  return key_of(peer);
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
