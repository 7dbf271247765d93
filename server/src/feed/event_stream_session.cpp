/*
 * Streams events to one reader over a non-blocking socket. start queues the head in writing_ and
 * the first event in waiting_; write_now sends until both are empty or the socket is full, when an
 * asynchronous wait resumes it later. deliver and sweep start a write only when writing_ is empty,
 * so a single write chain runs at a time. Errors, stalls and a leaving reader all end in finish.
 * The state has no lock, so calls must come from the thread that runs the handlers.
 */
#include "feed/event_stream_session.hpp"

#include "common/throttled_log.hpp"
#include "feed/now_feed.hpp"

#include <cerrno>

#include <sys/socket.h>

namespace tavelune::feed {

namespace {

// What the reader sends after its request is read in chunks of this size and thrown away.
constexpr std::size_t kDiscardChunkBytes = 4096;

}  // namespace

EventStreamSession::EventStreamSession(tcp::socket&& socket, std::shared_ptr<NowFeed> feed,
                                       common::ClientSlot client, bool ends_on_rotation,
                                       std::shared_ptr<void> hold)
    : socket_(std::move(socket)),
      feed_(std::move(feed)),
      client_(std::move(client)),
      hold_(std::move(hold)),
      ends_on_rotation_(ends_on_rotation) {}

EventStreamSession::~EventStreamSession() {
  // Destroyed unfinished only at shutdown, with its io_context.
  if (!finished_) feed_->remove(this);
}

void EventStreamSession::start(SharedText head, SharedText first, SharedText record, bool last) {
  boost::system::error_code ec;
  socket_.non_blocking(true, ec);
  if (ec) return finish();
  last_write_ = std::chrono::steady_clock::now();
  writing_ = std::move(head);
  waiting_ = std::move(first);
  shown_ = std::move(record);
  close_after_ = last;
  write_now();
  // write_now may already have finished the session, through a send error or because last was set.
  if (!finished_) wait_readable();
}

void EventStreamSession::deliver(const SharedText& event, SharedText record) {
  if (finished_ || close_after_) return;
  // Set even if the event only waits: shown_ follows the newest record queued, not the one the
  // reader has received.
  shown_ = std::move(record);
  if (writing_) {
    waiting_ = event;  // newest wins
    if (blocked_ && std::chrono::steady_clock::now() - blocked_since_ > kStreamStallLimit)
      drop("stalled reader");
    return;
  }
  writing_ = event;
  write_now();
}

void EventStreamSession::sweep(std::chrono::steady_clock::time_point now,
                               std::chrono::milliseconds interval, const SharedText& heartbeat) {
  if (finished_) return;
  if (blocked_) {
    if (now - blocked_since_ > kStreamStallLimit) drop("stalled reader");
    return;
  }
  // last_write_ is when a text was last sent in full. With a 15 s interval and a write at 100 s, a
  // sweep at 110 s does nothing and one at 116 s sends the heartbeat.
  if (!writing_ && !close_after_ && now - last_write_ >= interval) {
    writing_ = heartbeat;
    write_now();
  }
}

void EventStreamSession::wait_readable() {
  // The captured shared_ptr keeps the session alive until the wait completes; the close in finish
  // cancels the wait, and the handler then sees finished_.
  socket_.async_wait(
      tcp::socket::wait_read,
      [self = shared_from_this()](const boost::system::error_code& ec) { self->on_readable(ec); });
}

void EventStreamSession::on_readable(const boost::system::error_code& ec) {
  if (finished_) return;
  if (ec) return finish();
  char discard[kDiscardChunkBytes];
  const ssize_t n = ::recv(socket_.native_handle(), discard, sizeof discard, MSG_DONTWAIT);
  if (n == 0) return finish();  // the reader went away
  if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return finish();
  wait_readable();
}

void EventStreamSession::write_now() {
  while (writing_) {
    const ssize_t sent = ::send(socket_.native_handle(), writing_->data() + written_,
                                writing_->size() - written_, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return finish();
    written_ += sent > 0 ? static_cast<std::size_t>(sent) : 0;
    if (written_ < writing_->size()) {
      // The reader's window is full: wait until the socket takes more; records that arrive
      // meanwhile replace the waiting one.
      if (!blocked_) blocked_since_ = std::chrono::steady_clock::now();
      blocked_ = true;
      socket_.async_wait(tcp::socket::wait_write,
                         [self = shared_from_this()](const boost::system::error_code& wait_ec) {
                           if (self->finished_) return;
                           if (wait_ec) return self->finish();
                           // Cleared first, so that write_now restarts blocked_since_ if the
                           // socket is still full: the stall limit measures one wait for room, not
                           // the whole time an event takes.
                           self->blocked_ = false;
                           self->write_now();
                         });
      return;
    }
    blocked_ = false;
    last_write_ = std::chrono::steady_clock::now();
    written_ = 0;
    // The waiting event moves up only once the current one is fully out, so events never mix on
    // the wire; with none waiting, writing_ becomes null and the loop ends.
    writing_ = std::move(waiting_);
    waiting_.reset();
  }
  if (close_after_) finish();
}

void EventStreamSession::drop(const char* why) {
  common::dropped_clients_log().print(std::string("dropping an event stream: ") + why);
  finish();
}

void EventStreamSession::finish() {
  if (finished_) return;
  // Set before remove, so that a repeated call returns early and the destructor does not remove
  // the session again.
  finished_ = true;
  writing_.reset();
  waiting_.reset();
  feed_->remove(this);
  boost::system::error_code ignored;
  socket_.shutdown(tcp::socket::shutdown_both, ignored);
  socket_.close(ignored);
}

}  // namespace tavelune::feed
