/*
 * Accepts TCP connections and starts an HttpSession for each. The constructor opens, binds and
 * listens, leaving the first failure in ec. run() then starts a loop in which on_accept() passes
 * the socket on and calls do_accept() again, so one accept is pending at a time. After an error
 * the loop resumes through retry_timer_, and stop() ends it by closing the acceptor and cancelling
 * that timer.
 */
#include "http/listener.hpp"

#include "http/http_session.hpp"

#include <boost/asio/strand.hpp>

#include <iostream>

namespace tavelune::http {

namespace net = boost::asio;

namespace {
// Out of file descriptors: wait this long before accepting again instead of spinning.
constexpr std::chrono::milliseconds kAcceptRetryDelay{100};
}  // namespace

Listener::Listener(net::io_context& ioc, const tcp::endpoint& endpoint, bool use_strands,
                   boost::beast::error_code& ec)
    : ioc_(ioc), acceptor_(ioc), retry_timer_(ioc), use_strands_(use_strands) {
  acceptor_.open(endpoint.protocol(), ec);
  if (ec) return;
  // Has to precede bind(), which is where the option takes effect.
  acceptor_.set_option(net::socket_base::reuse_address(true), ec);
  if (ec) return;
  acceptor_.bind(endpoint, ec);
  if (ec) return;
  acceptor_.listen(net::socket_base::max_listen_connections, ec);
}

void Listener::run() { do_accept(); }

void Listener::stop() {
  boost::beast::error_code ignored;
  acceptor_.close(ignored);
  retry_timer_.cancel();
}

void Listener::do_accept() {
  auto on_accept = [self = shared_from_this()](boost::beast::error_code ec, tcp::socket socket) {
    self->on_accept(ec, std::move(socket));
  };
  // A strand per socket keeps one session's handlers from overlapping when several threads run
  // ioc_.
  if (use_strands_)
    acceptor_.async_accept(net::make_strand(ioc_), std::move(on_accept));
  else
    acceptor_.async_accept(ioc_, std::move(on_accept));
}

void Listener::on_accept(boost::beast::error_code ec, tcp::socket socket) {
  // An accept may have succeeded just before stop() closed the acceptor, so the error code alone
  // does not show a shutdown.
  if (ec == net::error::operation_aborted || !acceptor_.is_open()) return;
  if (ec) {
    std::cerr << "tavelunelive-server: accept: " << ec.message() << std::endl;
    retry_timer_.expires_after(kAcceptRetryDelay);
    retry_timer_.async_wait([self = shared_from_this()](boost::beast::error_code wait_ec) {
      if (!wait_ec) self->do_accept();
    });
    return;
  }
  boost::beast::error_code ignored;
  // Small frames go out at once: fan-out latency matters more than packet count.
  socket.set_option(tcp::no_delay(true), ignored);
  std::make_shared<HttpSession>(std::move(socket), context_)->run();
  do_accept();
}

}  // namespace tavelune::http
