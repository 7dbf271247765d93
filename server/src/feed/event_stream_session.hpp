// One GET /api/now/events connection once its request is read: writes the answer's head, then
// whole records as Server-Sent Events. Its queue holds at most the write in progress and one
// record waiting: a newer record replaces the waiting one (each record is whole, so the newest is
// all a reader needs), and a reader that stops reading is dropped past kStallLimit. What the
// reader sends is read and thrown away, only to notice when it leaves. Runs on its feed's thread.
#pragma once

#include "common/client_limits.hpp"

#include <boost/asio/ip/tcp.hpp>

#include <chrono>
#include <memory>
#include <string>

namespace tavelune::feed {

class NowFeed;
// Bytes written as they are, shared by every reader.
using SharedText = std::shared_ptr<const std::string>;
using tcp = boost::asio::ip::tcp;

// A write that cannot make progress for this long means the reader stopped reading: dropped.
inline constexpr std::chrono::seconds kStreamStallLimit{20};

class EventStreamSession : public std::enable_shared_from_this<EventStreamSession> {
 public:
  EventStreamSession(tcp::socket&& socket, std::shared_ptr<NowFeed> feed, common::ClientSlot client,
                     bool ends_on_rotation, std::shared_ptr<void> hold);
  ~EventStreamSession();

  // `head` is the answer's head (or a whole refusal, with `last` set: closed once written), then
  // `first`, the event of `record`.
  void start(SharedText head, SharedText first, SharedText record, bool last = false);
  // Whether the last record handed to this stream is `record` (the very text).
  bool shows(const SharedText& record) const { return shown_ == record; }
  // `record` equals the one this stream has: nothing to send, but it is the one to compare with.
  void shows_now(SharedText record) { shown_ = std::move(record); }
  // A newer record, as `event`: replaces the one waiting, if any.
  void deliver(const SharedText& event, SharedText record);
  // Drops a stalled reader; sends `heartbeat` when nothing went out for `interval`.
  void sweep(std::chrono::steady_clock::time_point now, std::chrono::milliseconds interval,
             const SharedText& heartbeat);
  bool ends_on_rotation() const { return ends_on_rotation_; }
  void close_now() { finish(); }

 private:
  void wait_readable();
  void on_readable(const boost::system::error_code& ec);
  void write_now();
  void drop(const char* why);
  void finish();

  tcp::socket socket_;
  std::shared_ptr<NowFeed> feed_;
  common::ClientSlot client_;
  std::shared_ptr<void> hold_;
  SharedText writing_;
  std::size_t written_ = 0;  // bytes of writing_ already sent
  SharedText waiting_;
  SharedText shown_;  // the record of the last event queued
  std::chrono::steady_clock::time_point last_write_;
  std::chrono::steady_clock::time_point blocked_since_;
  bool blocked_ = false;
  bool close_after_ = false;  // end once everything queued is out
  bool finished_ = false;
  const bool ends_on_rotation_;
};

}  // namespace tavelune::feed
