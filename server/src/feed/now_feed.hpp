// What is on air for other software, per room: the record of GET /api/now (and its text variant),
// derived once per change of the kept state and shared by every reader, and the event streams of
// GET /api/now/events that follow it. Streams live on the room's io_context, so a change reaches
// them in one loop on one thread, like the pages' fan-out.
#pragma once

#include "common/client_limits.hpp"
#include "feed/event_stream_session.hpp"
#include "relay/room.hpp"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_set>

namespace tavelune::feed {

// A stream that received nothing for this long gets a comment line, so that proxies and the
// reader itself see the connection is alive.
inline constexpr std::chrono::seconds kHeartbeatInterval{15};
// How often streams are checked for heartbeats due and stalled readers.
inline constexpr std::chrono::seconds kStreamSweepTick{1};
// How long an event source waits before reconnecting (told to it in the stream).
inline constexpr std::chrono::milliseconds kReconnectDelay{2000};

// The record of one kept state, in the forms it is served in.
struct NowSnapshot {
  std::uint64_t seq = 0;  // the room's state version it was derived from
  SharedText json;        // the record
  SharedText text;        // its lines
  SharedText event;       // the record as one event of a stream, with its id
};

class NowFeed : public std::enable_shared_from_this<NowFeed> {
 public:
  // Follows `room` (whose pages live on `ioc`); streams are served from `ioc`.
  static std::shared_ptr<NowFeed> attach(const std::shared_ptr<relay::Room>& room,
                                         boost::asio::io_context& ioc);
  NowFeed(std::weak_ptr<relay::Room> room, boost::asio::io_context& ioc);

  // The record of the kept state now; derived again only when the state changed.
  std::shared_ptr<const NowSnapshot> current();

  // Serves an event stream on `socket` (of any io_context): the answer's head, the current record
  // at once, then one event per change. `admit` (optional) is asked again on the feed's thread
  // just before the stream starts (a key rotated meanwhile: answered 401). `hold` is kept while
  // the stream lasts (a cloud room stays loaded while followed). `ends_on_rotation`: ended by
  // revoke_rotating().
  void stream(boost::asio::ip::tcp::socket&& socket, common::ClientSlot client,
              std::function<bool()> admit, bool ends_on_rotation, std::shared_ptr<void> hold);

  // Ends every stream opened with ends_on_rotation (on the feed's thread, after what was already
  // posted there).
  void revoke_rotating();
  // Streams now (any thread).
  std::size_t streams() const { return stream_count_.load(std::memory_order_relaxed); }
  // Ends every stream at once; for teardown.
  void close_all();

  // For the sessions, on the feed's thread.
  void remove(EventStreamSession* session);
  boost::asio::io_context& context() { return ioc_; }

 private:
  void changed();
  void fan_out();
  void start_sweeps();
  void sweep();

  const std::weak_ptr<relay::Room> room_;
  boost::asio::io_context& ioc_;

  std::mutex mutex_;  // current_
  std::shared_ptr<const NowSnapshot> current_;

  // On the feed's thread only.
  std::unordered_set<EventStreamSession*> sessions_;
  std::shared_ptr<const NowSnapshot> last_sent_;  // of the last fan-out
  std::unique_ptr<boost::asio::steady_timer> sweep_timer_;

  std::atomic<std::size_t> stream_count_{0};
  std::atomic<bool> fan_out_posted_{false};
};

}  // namespace tavelune::feed
