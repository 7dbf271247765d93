// Every /ws session of one io_context: the end-of-handler flush that lets frames queued during
// one handler go out in one gathered write per connection, and the one sweep that pings idle
// peers and drops dead and stalled ones (one timer for all connections instead of one each).
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>

#include <chrono>
#include <memory>
#include <unordered_set>
#include <vector>

namespace tavelune::relay {

class WebSocketSession;

// A peer that sent nothing for kPingInterval is pinged; silent for kPongTimeout more, it is
// dropped.
inline constexpr std::chrono::seconds kPingInterval{15};
inline constexpr std::chrono::seconds kPongTimeout{15};
// The sweep runs every tick and pings at most so many peers per tick, so that thousands of pages
// that joined together are not all pinged in one burst that would delay a state behind it.
inline constexpr std::chrono::milliseconds kSweepTick{250};
inline constexpr std::size_t kMaxPingsPerTick = 128;

class SessionRegistry {
 public:
  explicit SessionRegistry(boost::asio::io_context& ioc);

  boost::asio::io_context& context() { return ioc_; }
  bool on_own_thread() const { return ioc_.get_executor().running_in_this_thread(); }

  void add(WebSocketSession* session);
  void remove(WebSocketSession* session);
  std::size_t size() const { return sessions_.size(); }

  // The session has frames to write; they go out when the current handler is done.
  void want_flush(std::shared_ptr<WebSocketSession> session);
  void flush_all();

  // Ends every session (each leaves its room, which breaks the room's hold on it).
  void close_all();
  // Sends every page a close frame with `code`, from the registry's own thread.
  void ask_all_to_leave(std::uint16_t code);

  void start_sweeps();
  void stop();

 private:
  void sweep();

  boost::asio::io_context& ioc_;
  boost::asio::steady_timer sweep_timer_;
  std::unordered_set<WebSocketSession*> sessions_;
  std::vector<std::shared_ptr<WebSocketSession>> to_flush_;
  bool stopped_ = false;
};

}  // namespace tavelune::relay
