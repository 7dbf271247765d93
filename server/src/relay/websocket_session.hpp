// One /ws connection: reads frames into the room, writes what the room delivers through a bounded
// coalescing queue. A stalled reader never delays the others; past the queue's limits or a stall
// longer than kStallLimit it is dropped.
#pragma once

#include "relay/outbound_queue.hpp"
#include "relay/room.hpp"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <chrono>
#include <memory>

namespace tavelune::relay {

namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
using tcp = boost::asio::ip::tcp;

// Largest frame a page may send: a whole LiveState with a long live item fits many times over.
inline constexpr std::size_t kMaxFrameBytes = 1024 * 1024;
// A peer that receives nothing for this long is pinged halfway, and dropped when still silent.
inline constexpr std::chrono::seconds kIdleTimeout{30};
inline constexpr std::chrono::seconds kHandshakeTimeout{10};
// A write that has not completed after this long means the peer stopped reading.
inline constexpr std::chrono::seconds kStallLimit{20};

class WebSocketSession : public Peer, public std::enable_shared_from_this<WebSocketSession> {
 public:
  WebSocketSession(tcp::socket&& socket, std::shared_ptr<Room> room);
  ~WebSocketSession() override;

  // Completes the upgrade for `request` (already read by the HTTP session), then runs.
  void run(beast::http::request<beast::http::empty_body> request);

  void deliver(Outbound frame) override;

 private:
  void on_accept(beast::error_code ec);
  void do_read();
  void on_read(beast::error_code ec, std::size_t bytes);
  void enqueue(Outbound frame);
  void do_write();
  void on_write(beast::error_code ec, std::size_t bytes);
  void drop(const char* why);
  void fail(beast::error_code ec, const char* what);

  websocket::stream<tcp::socket, false> ws_;
  beast::flat_buffer buffer_;
  std::shared_ptr<Room> room_;
  OutboundQueue queue_;  // touched on this session's executor only
  std::chrono::steady_clock::time_point write_started_;
  bool writing_ = false;
  bool closed_ = false;
};

}  // namespace tavelune::relay
