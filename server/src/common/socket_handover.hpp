// Moving an accepted connection onto another io_context (where its room's connections live).
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <optional>

namespace tavelune::common {

// `socket` re-opened on `ioc` (a no-op hand-over when it is already there); nothing when the
// connection is already gone, in which case it is closed. `what` names it in the one error line.
std::optional<boost::asio::ip::tcp::socket> hand_over(boost::asio::ip::tcp::socket&& socket,
                                                      boost::asio::io_context& ioc,
                                                      const char* what);

}  // namespace tavelune::common
