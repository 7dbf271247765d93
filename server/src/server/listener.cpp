#include "server/listener.hpp"

#include "server/http_session.hpp"

#include <boost/asio/ip/v6_only.hpp>

#include <iostream>

namespace tavelune::server {

namespace net = boost::asio;

namespace {
// Out of file descriptors (EMFILE), or another accept error: wait before accepting again instead of
// spinning, twice as long each time while the errors go on.
constexpr std::chrono::milliseconds kAcceptRetryFirst{10};
constexpr std::chrono::milliseconds kAcceptRetryMax{1000};
}  // namespace

Listener::Listener(std::vector<net::io_context*> contexts, const tcp::endpoint& endpoint,
                   boost::beast::error_code& ec)
    : contexts_(std::move(contexts)),
      acceptor_(*contexts_.front()),
      retry_timer_(*contexts_.front()) {
  acceptor_.open(endpoint.protocol(), ec);
  if (ec) return;
  acceptor_.set_option(net::socket_base::reuse_address(true), ec);
  if (ec) return;
  // "::" takes IPv4 connections too, whatever the system's default for IPv6 sockets.
  if (endpoint.address().is_v6() && endpoint.address().is_unspecified()) {
    acceptor_.set_option(net::ip::v6_only(false), ec);
    if (ec) return;
  }
  acceptor_.bind(endpoint, ec);
  if (ec) return;
  acceptor_.listen(net::socket_base::max_listen_connections, ec);
}

void Listener::run() { do_accept(); }

void Listener::stop() {
  net::post(acceptor_.get_executor(), [self = shared_from_this()] {
    boost::beast::error_code ignored;
    self->acceptor_.close(ignored);
    self->retry_timer_.cancel();
  });
}

void Listener::do_accept() {
  net::io_context& target = *contexts_[next_++ % contexts_.size()];
  acceptor_.async_accept(
      target, [self = shared_from_this()](boost::beast::error_code ec, tcp::socket socket) {
        self->on_accept(ec, std::move(socket));
      });
}

void Listener::on_accept(boost::beast::error_code ec, tcp::socket socket) {
  if (ec == net::error::operation_aborted || !acceptor_.is_open()) return;
  if (ec) {
    // One line per burst of errors, however long it lasts, and one when it ends.
    if (failed_accepts_++ == 0) {
      failing_since_ = std::chrono::steady_clock::now();
      retry_delay_ = kAcceptRetryFirst;
      std::cerr << "tavelunelive-server: accept: " << ec.message()
                << " (retrying; further errors are counted until it works again)" << std::endl;
    } else {
      retry_delay_ = std::min(retry_delay_ * 2, kAcceptRetryMax);
    }
    retry_timer_.expires_after(retry_delay_);
    retry_timer_.async_wait([self = shared_from_this()](boost::beast::error_code wait_ec) {
      if (!wait_ec) self->do_accept();
    });
    return;
  }
  if (failed_accepts_ > 0) {
    const auto failing = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - failing_since_);
    std::cerr << "tavelunelive-server: accept: working again after " << failed_accepts_
              << " failed attempts in " << failing.count() << " ms" << std::endl;
    failed_accepts_ = 0;
  }
  boost::beast::error_code ignored;
  // Small frames go out at once: fan-out latency matters more than packet count.
  socket.set_option(tcp::no_delay(true), ignored);
  // The session starts on the socket's own io_context.
  auto session = std::make_shared<HttpSession>(std::move(socket), context_);
  session->run();
  do_accept();
}

}  // namespace tavelune::server
