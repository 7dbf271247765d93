/*
 * Reduces a request's address to the string it is counted under, keeping only common::client_of's
 * key.
 */
#include "cloud/creation_limit.hpp"

#include "common/client_address.hpp"

namespace tavelune::cloud {

namespace ip = boost::asio::ip;

std::string client_of(const ip::address& peer, std::string_view forwarded_for, bool trust_proxy) {
  return common::client_of(peer, forwarded_for, trust_proxy).key;
}

}  // namespace tavelune::cloud
