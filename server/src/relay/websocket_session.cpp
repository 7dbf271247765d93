#include "relay/websocket_session.hpp"

#include <boost/asio/dispatch.hpp>

#include <iostream>

namespace tavelune::relay {

namespace net = boost::asio;

namespace {
// A read buffer grown by one large frame (a control room's state) is given back past this size.
constexpr std::size_t kKeptReadBufferBytes = 64 * 1024;
}  // namespace

WebSocketSession::WebSocketSession(tcp::socket&& socket, std::shared_ptr<Room> room)
    : ws_(std::move(socket)), room_(std::move(room)) {}

WebSocketSession::~WebSocketSession() = default;

void WebSocketSession::run(beast::http::request<beast::http::empty_body> request) {
  websocket::stream_base::timeout timeouts{};
  timeouts.handshake_timeout = kHandshakeTimeout;
  timeouts.idle_timeout = kIdleTimeout;
  timeouts.keep_alive_pings = true;
  ws_.set_option(timeouts);
  ws_.set_option(websocket::stream_base::decorator([](websocket::response_type& res) {
    res.set(beast::http::field::server, "tavelunelive-server");
  }));
  ws_.read_message_max(kMaxFrameBytes);
  ws_.auto_fragment(false);
  ws_.async_accept(request, beast::bind_front_handler(&WebSocketSession::on_accept,
                                                      shared_from_this()));
}

void WebSocketSession::on_accept(beast::error_code ec) {
  if (ec) return fail(ec, "accept");
  do_read();
}

void WebSocketSession::do_read() {
  ws_.async_read(buffer_,
                 beast::bind_front_handler(&WebSocketSession::on_read, shared_from_this()));
}

void WebSocketSession::on_read(beast::error_code ec, std::size_t bytes) {
  if (ec) return fail(ec, "read");
  if (ws_.got_text()) {
    const auto data = buffer_.cdata();
    room_->receive(shared_from_this(),
                   std::string_view(static_cast<const char*>(data.data()), data.size()));
  }
  buffer_.consume(bytes);
  if (buffer_.capacity() > kKeptReadBufferBytes) buffer_.shrink_to_fit();
  do_read();
}

void WebSocketSession::deliver(Outbound frame) {
  // Runs inline when the caller is already on this session's executor (the single-threaded
  // server), otherwise hands the frame over.
  net::dispatch(ws_.get_executor(), [self = shared_from_this(), frame = std::move(frame)]() mutable {
    self->enqueue(std::move(frame));
  });
}

void WebSocketSession::enqueue(Outbound frame) {
  if (closed_) return;
  if (writing_ && std::chrono::steady_clock::now() - write_started_ > kStallLimit)
    return drop("stalled reader");
  if (queue_.push(std::move(frame)) == OutboundQueue::Push::overflow)
    return drop("outbound queue full");
  if (!writing_) do_write();
}

void WebSocketSession::do_write() {
  writing_ = true;
  write_started_ = std::chrono::steady_clock::now();
  queue_.mark_front_in_flight();
  ws_.text(true);
  ws_.async_write(net::buffer(*queue_.front().text),
                  beast::bind_front_handler(&WebSocketSession::on_write, shared_from_this()));
}

void WebSocketSession::on_write(beast::error_code ec, std::size_t) {
  writing_ = false;
  if (ec) return fail(ec, "write");
  queue_.pop();
  if (!queue_.empty() && !closed_) do_write();
}

void WebSocketSession::drop(const char* why) {
  if (closed_) return;
  std::cerr << "tavelunelive-server: dropping a /ws client: " << why << std::endl;
  closed_ = true;
  beast::error_code ignored;
  // Abrupt on purpose: a peer that does not read would never take a close frame either. The
  // pending read then fails and leaves the room.
  ws_.next_layer().shutdown(tcp::socket::shutdown_both, ignored);
  ws_.next_layer().close(ignored);
}

void WebSocketSession::fail(beast::error_code ec, const char* what) {
  if (!closed_) {
    closed_ = true;
    beast::error_code ignored;
    ws_.next_layer().close(ignored);
  }
  room_->leave(this);
  // Ordinary ends of a connection are not worth a line.
  if (ec == websocket::error::closed || ec == net::error::eof ||
      ec == net::error::operation_aborted || ec == net::error::connection_reset ||
      ec == net::error::bad_descriptor || ec == beast::error::timeout ||
      ec == net::error::broken_pipe)
    return;
  std::cerr << "tavelunelive-server: /ws " << what << ": " << ec.message() << std::endl;
}

}  // namespace tavelune::relay
