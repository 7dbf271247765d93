/*
 * Reduces a request's address to the key its limits are counted under: client_of picks the peer or
 * the forwarded address, and client_at normalises it.
 */
#include "common/client_address.hpp"

namespace tavelune::common {

namespace ip = boost::asio::ip;

namespace {

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

Client client_at(const ip::address& address) {
  if (address.is_v6()) {
    const auto v6 = address.to_v6();
    // An IPv4 client arriving on an IPv6 socket gets the same key as over plain IPv4.
    if (v6.is_v4_mapped()) return client_at(ip::make_address_v4(ip::v4_mapped, v6));
    auto bytes = v6.to_bytes();
    // Clears the lower 64 bits: 2001:db8:1:2:3:4:5:6 becomes 2001:db8:1:2::. Loopback is tested on
    // the original v6, since ::1 would be cleared too.
    for (std::size_t i = 8; i < bytes.size(); ++i) bytes[i] = 0;
    return Client{ip::address_v6(bytes).to_string() + "/64", v6.is_loopback()};
  }
  return Client{address.to_string(), address.is_loopback()};
}

Client client_of(const ip::address& peer, std::string_view forwarded_for, bool trust_proxy) {
  if (trust_proxy && !forwarded_for.empty()) {
    const auto comma = forwarded_for.rfind(',');
    auto last =
        trim(comma == std::string_view::npos ? forwarded_for : forwarded_for.substr(comma + 1));
    // "[v6]:port" and "v4:port" forms some proxies write.
    if (last.starts_with('[')) {
      const auto close = last.find(']');
      if (close != std::string_view::npos) last = last.substr(1, close - 1);
    } else if (last.find(':') == last.rfind(':') && last.find(':') != std::string_view::npos) {
      // Reached with exactly one colon; a bare IPv6 address has at least two and stays whole.
      last = last.substr(0, last.find(':'));
    }
    boost::system::error_code ec;
    const auto address = ip::make_address(std::string(last), ec);
    if (!ec) return client_at(address);
  }
  return client_at(peer);
}

}  // namespace tavelune::common
