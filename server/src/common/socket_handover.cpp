/*
 * Takes the native descriptor out of one socket and assigns it to a new one on the given
 * io_context, without closing the connection.
 */
#include "common/socket_handover.hpp"

#include <iostream>

#include <unistd.h>

namespace tavelune::common {

std::optional<boost::asio::ip::tcp::socket> hand_over(boost::asio::ip::tcp::socket&& socket,
                                                      boost::asio::io_context& ioc,
                                                      const char* what) {
  boost::system::error_code ec;
  // Read before release, because assign needs the protocol and a released socket has no endpoint
  // left to ask.
  const auto protocol = socket.local_endpoint(ec).protocol();
  if (ec) return std::nullopt;
  const auto handle = socket.release(ec);
  if (ec) {
    std::cerr << "tavelunelive-server: " << what << " hand-over: " << ec.message() << std::endl;
    return std::nullopt;
  }
  boost::asio::ip::tcp::socket moved(ioc);
  moved.assign(protocol, handle, ec);
  // After release no socket object owns the descriptor, so a failed assign has to close it here.
  if (ec) {
    ::close(handle);
    return std::nullopt;
  }
  return moved;
}

}  // namespace tavelune::common
