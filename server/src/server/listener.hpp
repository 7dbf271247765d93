// Accepts TCP connections and starts an HttpSession for each, spreading them over the
// io_contexts (one per worker thread).
#pragma once

#include "server/server_context.hpp"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/error.hpp>

#include <chrono>
#include <memory>
#include <vector>

namespace tavelune::server {

using tcp = boost::asio::ip::tcp;

class Listener : public std::enable_shared_from_this<Listener> {
 public:
  // Binds and listens at once so that a port in use is reported before start-up completes.
  // The acceptor runs on the first context.
  Listener(std::vector<boost::asio::io_context*> contexts, const tcp::endpoint& endpoint,
           boost::beast::error_code& ec);

  unsigned short port() const { return acceptor_.local_endpoint().port(); }
  void set_context(std::shared_ptr<const ServerContext> context) { context_ = std::move(context); }
  void run();
  void stop();

 private:
  void do_accept();
  void on_accept(boost::beast::error_code ec, tcp::socket socket);

  std::vector<boost::asio::io_context*> contexts_;
  std::size_t next_ = 0;
  tcp::acceptor acceptor_;
  boost::asio::steady_timer retry_timer_;
  std::chrono::milliseconds retry_delay_{0};
  std::size_t failed_accepts_ = 0;  // in the current burst of accept errors
  std::chrono::steady_clock::time_point failing_since_;
  std::shared_ptr<const ServerContext> context_;
};

}  // namespace tavelune::server
