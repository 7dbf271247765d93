// One /ws connection after the opening handshake. Reads wait for readiness and use a shared
// buffer, so an idle connection holds no read buffer at all; frames the room delivers are
// queued (bounded, states coalescing while the peer lags) and written together in one gathered
// write per handler. A stalled reader never delays the others: it is dropped past kStallLimit or
// the queue's limits. Every callback runs on the registry's io_context thread.
#pragma once

#include "common/client_limits.hpp"
#include "common/incoming_budget.hpp"
#include "relay/frame_limits.hpp"
#include "relay/outbound_queue.hpp"
#include "relay/room.hpp"
#include "relay/session_registry.hpp"
#include "relay/ws_codec.hpp"

#include <boost/asio/ip/tcp.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace tavelune::relay {

using tcp = boost::asio::ip::tcp;

// A write that cannot make progress for this long means the peer stopped reading: dropped.
inline constexpr std::chrono::seconds kStallLimit{20};
// A message begun must be complete this soon, or the connection is dropped: a page sends a whole
// state in well under a second, and a peer trickling a byte now and then must not hold its
// buffered bytes forever.
inline constexpr std::chrono::seconds kIncompleteMessageDeadline{10};
// A page says hello as soon as its socket opens; one that has not within this time is closed with
// 1008, so that sockets that never say it cannot pile up.
inline constexpr std::chrono::seconds kHelloDeadline{5};

// The room a page's hello goes to, looked up when it comes (so that a socket that never says hello
// does not keep a cloud room loaded); none when it cannot be had now (closed with 1011, the page
// retries).
using RoomFinder = std::function<std::shared_ptr<Room>()>;

class WebSocketSession : public Peer, public std::enable_shared_from_this<WebSocketSession> {
 public:
  // `socket` belongs to the registry's io_context; `client` counts it, waiting for its hello.
  WebSocketSession(tcp::socket&& socket, RoomFinder find_room, SessionRegistry& registry,
                   common::ClientSlot client);
  ~WebSocketSession() override;

  // Sends the handshake answer, takes the bytes the client sent after its request, then reads.
  void start(const std::string& handshake_answer, std::string early_bytes);

  void deliver(Outbound frame) override;
  void refuse(std::uint16_t close_code) override;
  void admitted() override;

  // Called by the registry: writes what was queued during the handler that just ran.
  void flush();
  // Called by the registry every kSweepTick: drops a dead or stalled peer, pings an idle one when
  // `may_ping`. Returns whether it sent a ping.
  bool sweep(std::chrono::steady_clock::time_point now, bool may_ping);
  // Ends the connection at once (server shutdown).
  void close_now() { finish(); }

 private:
  void wait_readable();
  void on_readable(const boost::system::error_code& ec);
  void process(char* data, std::size_t size, std::chrono::steady_clock::time_point now);
  bool hold_partial(std::size_t bytes);
  void settle(std::chrono::steady_clock::time_point now);
  void release_buffers();
  bool handle_frames(char* data, std::size_t size, std::size_t& used);
  void receive_text(std::string_view text);
  void enqueue(Outbound frame);
  void write_now();
  void send_close(std::uint16_t code);
  void queue_close(std::string_view payload);
  void drop(const char* why);
  void finish();

  tcp::socket socket_;
  std::unique_ptr<RoomFinder> find_room_;  // until admitted (an idle page keeps only a pointer)
  std::shared_ptr<Room> room_;             // once admitted
  SessionRegistry& registry_;
  common::ClientSlot client_;  // outlives held_, which draws on its share
  ws::FrameReader reader_{kMaxPreHelloFrameBytes};
  std::string partial_;  // an incomplete frame carried over to the next read
  // What partial_ and the reader's assembly hold: of the pre-hello pool, then once admitted of the
  // process's budget and the client's share of it.
  common::BudgetShare held_;
  std::chrono::steady_clock::time_point opened_at_;
  std::chrono::steady_clock::time_point incomplete_since_;  // when the message now arriving began
  bool incomplete_ = false;
  bool message_done_ = false;  // a message was completed during the current read
  OutboundQueue queue_;
  std::size_t batch_offset_ = 0;  // bytes of the current gathered write already sent
  std::chrono::steady_clock::time_point last_received_;
  std::chrono::steady_clock::time_point blocked_since_;
  std::chrono::steady_clock::time_point ping_sent_at_;
  bool blocked_ = false;  // waiting for the socket to take more
  bool flush_scheduled_ = false;
  bool ping_outstanding_ = false;
  bool closing_ = false;  // a close frame is queued: nothing else goes out
  bool finished_ = false;
  bool admitted_ = false;  // the room took its hello
};

}  // namespace tavelune::relay
