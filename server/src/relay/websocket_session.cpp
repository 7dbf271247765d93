#include "relay/websocket_session.hpp"

#include "common/throttled_log.hpp"

#include <boost/asio/post.hpp>

#include <array>
#include <cerrno>

#include <sys/socket.h>
#include <sys/uio.h>

namespace tavelune::relay {

namespace net = boost::asio;
using Clock = std::chrono::steady_clock;

namespace {

// Bytes read per system call into the thread's shared buffer, and reads per readiness event so
// that one busy peer does not starve the others.
constexpr std::size_t kReadChunkBytes = 64 * 1024;
constexpr int kMaxReadsPerWakeup = 4;
// Frames per gathered write.
constexpr std::size_t kMaxFramesPerWrite = 64;

char* thread_read_buffer() {
  thread_local std::unique_ptr<char[]> buffer(new char[kReadChunkBytes]);
  return buffer.get();
}

// Close code when the room cannot be had now (its store failed): the page retries.
constexpr std::uint16_t kCloseServerError = 1011;

// What connections that have not said hello hold, apart from everyone else's budget.
common::IncomingBudget& pre_hello_pool() {
  static common::IncomingBudget pool(kPreHelloBudgetBytes);
  return pool;
}

}  // namespace

WebSocketSession::WebSocketSession(tcp::socket&& socket, RoomFinder find_room,
                                   SessionRegistry& registry, common::ClientSlot client)
    : socket_(std::move(socket)),
      find_room_(std::make_unique<RoomFinder>(std::move(find_room))),
      registry_(registry),
      client_(std::move(client)),
      held_(pre_hello_pool()) {}

WebSocketSession::~WebSocketSession() = default;

void WebSocketSession::start(const std::string& handshake_answer, std::string early_bytes) {
  boost::system::error_code ec;
  socket_.non_blocking(true, ec);
  // A fresh socket's send buffer always takes the ~150-byte answer at once.
  const ssize_t sent = ::send(socket_.native_handle(), handshake_answer.data(),
                              handshake_answer.size(), MSG_NOSIGNAL);
  if (ec || sent != static_cast<ssize_t>(handshake_answer.size())) return finish();
  registry_.add(this);
  last_received_ = Clock::now();
  opened_at_ = last_received_;
  if (!early_bytes.empty()) {
    process(early_bytes.data(), early_bytes.size(), last_received_);
    if (finished_) return;
    registry_.flush_all();
  }
  wait_readable();
}

void WebSocketSession::wait_readable() {
  socket_.async_wait(
      tcp::socket::wait_read,
      [self = shared_from_this()](const boost::system::error_code& ec) { self->on_readable(ec); });
}

void WebSocketSession::on_readable(const boost::system::error_code& ec) {
  if (finished_) return;
  if (ec) return finish();
  char* buffer = thread_read_buffer();
  bool drained = false;
  for (int i = 0; i < kMaxReadsPerWakeup && !drained; ++i) {
    const ssize_t n = ::recv(socket_.native_handle(), buffer, kReadChunkBytes, MSG_DONTWAIT);
    if (n == 0) return finish();  // the peer went away without a close frame
    if (n < 0) {
      if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return finish();
      drained = true;
      break;
    }
    last_received_ = Clock::now();
    ping_outstanding_ = false;
    process(buffer, static_cast<std::size_t>(n), last_received_);
    if (finished_ || closing_) break;
    // A short read emptied the socket; anything arriving later wakes us again.
    drained = static_cast<std::size_t>(n) < kReadChunkBytes;
  }
  // Everything the frames just read made the room send goes out now, one write per peer.
  registry_.flush_all();
  if (finished_ || closing_) return;
  if (drained) return wait_readable();
  // Bytes are still waiting but others get their turn first. (Readiness is edge-triggered: waiting
  // again would not fire for bytes that are already there.)
  net::post(socket_.get_executor(), [self = shared_from_this()] { self->on_readable({}); });
}

void WebSocketSession::process(char* data, std::size_t size, Clock::time_point now) {
  std::size_t used = 0;
  message_done_ = false;
  if (partial_.empty()) {
    handle_frames(data, size, used);
    if (!finished_ && !closing_ && used < size) {
      if (!hold_partial(size - used)) return;
      partial_.assign(data + used, size - used);
    }
  } else {
    if (!hold_partial(partial_.size() + size)) return;
    partial_.append(data, size);
    handle_frames(partial_.data(), partial_.size(), used);
    partial_.erase(0, used);
  }
  settle(now);
}

// Makes room in partial_ for `bytes` in all, within the budget; closes the connection (1008)
// when the budget cannot cover it.
bool WebSocketSession::hold_partial(std::size_t bytes) {
  std::size_t capacity = partial_.empty() ? 0 : partial_.capacity();
  if (bytes > capacity)
    capacity = std::max(bytes, std::min(2 * capacity, reader_.max_frame_bytes()));
  if (!held_.set(capacity + reader_.held_bytes())) {
    release_buffers();
    send_close(ws::kClosePolicy);
    return false;
  }
  partial_.reserve(capacity);
  return true;
}

// After a read: the budget follows what is held, and the deadline what is still incomplete.
void WebSocketSession::settle(Clock::time_point now) {
  if (finished_ || closing_) return release_buffers();
  if (partial_.empty()) std::string().swap(partial_);
  const std::size_t held = (partial_.empty() ? 0 : partial_.capacity()) + reader_.held_bytes();
  if (!held_.set(held)) {  // a fragmented message grew past what is left
    release_buffers();
    return send_close(ws::kClosePolicy);
  }
  const bool incomplete = !partial_.empty() || reader_.in_message();
  // Each completed message restarts the clock for the next one.
  if (incomplete && (!incomplete_ || message_done_)) incomplete_since_ = now;
  incomplete_ = incomplete;
}

void WebSocketSession::release_buffers() {
  std::string().swap(partial_);
  reader_ = ws::FrameReader(admitted_ ? kMaxFrameBytes : kMaxPreHelloFrameBytes);
  held_.set(0);
  incomplete_ = false;
}

// Returns false once the connection is closing.
bool WebSocketSession::handle_frames(char* data, std::size_t size, std::size_t& used) {
  using Event = ws::FrameReader::Event;
  while (used < size) {
    std::size_t consumed = 0;
    const Event event = reader_.next(data + used, size - used, consumed);
    if (event == Event::need_more) return true;
    used += consumed;
    switch (event) {
      case Event::message:
        message_done_ = true;
        if (reader_.opcode() == ws::Opcode::text) receive_text(reader_.payload());
        break;
      case Event::ping:
        enqueue(Outbound{make_frame(reader_.payload(), ws::Opcode::pong), FrameKind::ordered, 0});
        break;
      case Event::close: {
        // Answer with the peer's own code when it is a valid one (or none), then end.
        const auto reply = ws::answer_close(reader_.payload());
        if (reply.has_code) {
          send_close(reply.code);
        } else {
          queue_close({});
        }
        return false;
      }
      case Event::error:
        send_close(reader_.error_code());
        return false;
      case Event::pong:
      case Event::fragment:
      case Event::need_more:
        break;
    }
    if (finished_ || closing_) return false;
  }
  return true;
}

void WebSocketSession::receive_text(std::string_view text) {
  if (admitted_) return room_->receive(shared_from_this(), text);
  // Before its hello the page holds no room: admitted() keeps the one that takes it.
  room_ = (*find_room_)();
  if (!room_) return send_close(kCloseServerError);
  room_->receive(shared_from_this(), text);
  if (!admitted_) room_.reset();
}

void WebSocketSession::admitted() {
  admitted_ = true;
  find_room_.reset();
  client_.admitted();
  reader_.set_max_message_bytes(kMaxFrameBytes);
  // What is held moves to the shared budget when this read settles.
  held_.draw_from(common::IncomingBudget::process(), client_.incoming());
}

void WebSocketSession::deliver(Outbound frame) {
  if (registry_.on_own_thread()) return enqueue(std::move(frame));
  net::post(registry_.context(), [self = shared_from_this(), frame = std::move(frame)]() mutable {
    self->enqueue(std::move(frame));
  });
}

void WebSocketSession::refuse(std::uint16_t close_code) {
  if (registry_.on_own_thread()) return send_close(close_code);
  net::post(registry_.context(),
            [self = shared_from_this(), close_code] { self->send_close(close_code); });
}

void WebSocketSession::enqueue(Outbound frame) {
  if (finished_ || closing_) return;
  if (queue_.push(std::move(frame), blocked_) == OutboundQueue::Push::overflow)
    return drop("outbound queue full");
  if (blocked_ && Clock::now() - blocked_since_ > kStallLimit) return drop("stalled reader");
  if (!flush_scheduled_) {
    flush_scheduled_ = true;
    registry_.want_flush(shared_from_this());
  }
}

void WebSocketSession::flush() {
  flush_scheduled_ = false;
  if (finished_ || blocked_) return;  // a blocked write resumes when the socket is writable
  write_now();
}

void WebSocketSession::write_now() {
  thread_local std::array<iovec, kMaxFramesPerWrite> iov;
  while (!queue_.empty()) {
    std::size_t frames = queue_.in_flight();
    if (frames == 0) {
      frames = std::min(queue_.size(), kMaxFramesPerWrite);
      queue_.begin_write(frames);
    }
    // Lay out the gathered write, skipping what a previous partial write already sent.
    std::size_t count = 0;
    std::size_t skip = batch_offset_;
    std::size_t total = 0;
    for (std::size_t i = 0; i < frames; ++i) {
      const std::string_view wire = queue_.at(i).text->wire();
      if (skip >= wire.size()) {
        skip -= wire.size();
        continue;
      }
      iov[count++] = iovec{const_cast<char*>(wire.data()) + skip, wire.size() - skip};
      total += wire.size() - skip;
      skip = 0;
    }
    msghdr message{};
    message.msg_iov = iov.data();
    message.msg_iovlen = count;
    const ssize_t sent = ::sendmsg(socket_.native_handle(), &message, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return finish();
    const std::size_t written = sent > 0 ? static_cast<std::size_t>(sent) : 0;
    if (written == total) {
      const bool was_close = queue_.at(frames - 1).text->opcode() == ws::Opcode::close;
      queue_.end_write();
      batch_offset_ = 0;
      if (was_close) return finish();
      continue;
    }
    // The peer's window is full: wait until the socket takes more. States that arrive meanwhile
    // coalesce.
    batch_offset_ += written;
    if (!blocked_) blocked_since_ = Clock::now();
    blocked_ = true;
    socket_.async_wait(tcp::socket::wait_write,
                       [self = shared_from_this()](const boost::system::error_code& ec) {
                         if (self->finished_) return;
                         if (ec) return self->finish();
                         self->blocked_ = false;
                         self->write_now();
                       });
    return;
  }
}

void WebSocketSession::send_close(std::uint16_t code) {
  const char payload[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
  queue_close(std::string_view(payload, 2));
}

void WebSocketSession::queue_close(std::string_view payload) {
  if (closing_ || finished_) return;
  // Bypasses the queue's limits: the close frame always gets its place.
  queue_.push(Outbound{make_frame(payload, ws::Opcode::close), FrameKind::ordered, 0}, false);
  closing_ = true;
  if (!flush_scheduled_) {
    flush_scheduled_ = true;
    registry_.want_flush(shared_from_this());
  }
}

bool WebSocketSession::sweep(Clock::time_point now, bool may_ping) {
  if (finished_) return false;
  if (blocked_ && now - blocked_since_ > kStallLimit) {
    drop("stalled reader");
    return false;
  }
  if (incomplete_ && now - incomplete_since_ > kIncompleteMessageDeadline) {
    drop("message not completed in time");
    return false;
  }
  if (!admitted_ && !closing_ && now - opened_at_ > kHelloDeadline) {
    common::dropped_clients_log().print("closing a /ws client: no hello in time");
    release_buffers();
    send_close(ws::kClosePolicy);
    return false;
  }
  if (ping_outstanding_) {
    if (now - ping_sent_at_ >= kPongTimeout) drop("no answer to ping");
    return false;
  }
  if (closing_ || !may_ping || now - last_received_ < kPingInterval) return false;
  ping_outstanding_ = true;
  ping_sent_at_ = now;
  enqueue(Outbound{make_frame("", ws::Opcode::ping), FrameKind::ordered, 0});
  return true;
}

void WebSocketSession::drop(const char* why) {
  common::dropped_clients_log().print(std::string("dropping a /ws client: ") + why);
  finish();
}

void WebSocketSession::finish() {
  if (finished_) return;
  finished_ = true;
  if (room_) room_->leave(this);
  client_.admitted();
  registry_.remove(this);
  boost::system::error_code ignored;
  socket_.shutdown(tcp::socket::shutdown_both, ignored);
  socket_.close(ignored);
}

}  // namespace tavelune::relay
