#include "feed/now_feed.hpp"

#include "common/socket_handover.hpp"
#include "feed/event_stream_session.hpp"
#include "feed/now_record.hpp"

#include <boost/asio/post.hpp>
#include <boost/json.hpp>

#include <cstdlib>
#include <string>
#include <vector>

namespace tavelune::feed {

namespace net = boost::asio;

namespace {

// Event ids name the process's start as well as the state's version, so that an id seen before a
// restart is never taken for one after it.
const std::string& id_prefix() {
  static const std::string prefix =
      std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count()) +
      "-";
  return prefix;
}

// TAVELUNE_FEED_HEARTBEAT_MS shortens the heartbeat for tests.
std::chrono::milliseconds heartbeat_interval() {
  static const std::chrono::milliseconds interval = [] {
    if (const char* text = std::getenv("TAVELUNE_FEED_HEARTBEAT_MS")) {
      const long ms = std::strtol(text, nullptr, 10);
      if (ms > 0) return std::chrono::milliseconds(ms);
    }
    return std::chrono::milliseconds(kHeartbeatInterval);
  }();
  return interval;
}

SharedText shared_text(std::string text) {
  return std::make_shared<const std::string>(std::move(text));
}

const SharedText& stream_head() {
  static const SharedText head = shared_text(
      "HTTP/1.1 200 OK\r\n"
      "Server: tavelunelive-server\r\n"
      "Content-Type: text/event-stream; charset=utf-8\r\n"
      "Cache-Control: no-store\r\n"
      "X-Content-Type-Options: nosniff\r\n"
      // Our reverse proxy (nginx) would otherwise hold events back to fill its buffers.
      "X-Accel-Buffering: no\r\n"
      "Access-Control-Allow-Origin: *\r\n"
      "Connection: close\r\n"
      "\r\n"
      "retry: " +
      std::to_string(kReconnectDelay.count()) + "\n\n");
  return head;
}

// For a stream whose key was rotated away between its check and its start.
const SharedText& refusal_head() {
  static const SharedText head = [] {
    const std::string body = R"({"error":"not a key of this room"})";
    return shared_text(
        "HTTP/1.1 401 Unauthorized\r\n"
        "Server: tavelunelive-server\r\n"
        "Content-Type: application/json\r\n"
        "Cache-Control: no-store\r\n"
        "WWW-Authenticate: Bearer\r\n"
        "Access-Control-Allow-Origin: *\r\n"
        "Content-Length: " +
        std::to_string(body.size()) +
        "\r\n"
        "Connection: close\r\n"
        "\r\n" +
        body);
  }();
  return head;
}

const SharedText& heartbeat() {
  static const SharedText comment = shared_text(":\n\n");
  return comment;
}

}  // namespace

std::shared_ptr<NowFeed> NowFeed::attach(const std::shared_ptr<relay::Room>& room,
                                         net::io_context& ioc) {
  auto feed = std::make_shared<NowFeed>(room, ioc);
  room->watch_state([weak = std::weak_ptr<NowFeed>(feed)] {
    if (const auto self = weak.lock()) self->changed();
  });
  return feed;
}

NowFeed::NowFeed(std::weak_ptr<relay::Room> room, net::io_context& ioc)
    : room_(std::move(room)), ioc_(ioc) {}

std::shared_ptr<const NowSnapshot> NowFeed::current() {
  const auto room = room_.lock();
  std::lock_guard lock(mutex_);
  if (!room) return current_;
  const std::uint64_t version = room->state_version();
  if (current_ && current_->seq == version) return current_;
  auto snapshot = std::make_shared<NowSnapshot>();
  json::object record;
  // Derived under the room's lock (a few fields copied), serialised outside it.
  room->read_state([&](const json::object* state, std::uint64_t seq) {
    snapshot->seq = seq;
    record = now_record(state);
  });
  std::string text = json::serialize(record);
  snapshot->event = shared_text("id: " + id_prefix() + std::to_string(snapshot->seq) +
                                "\ndata: " + text + "\n\n");
  snapshot->text = shared_text(now_text(record));
  snapshot->json = shared_text(std::move(text));
  current_ = std::move(snapshot);
  return current_;
}

void NowFeed::changed() {
  // No stream, nothing to do now: /api/now derives the record when asked.
  if (stream_count_.load(std::memory_order_relaxed) == 0) return;
  if (fan_out_posted_.exchange(true)) return;  // one pass serves every change before it runs
  net::post(ioc_, [self = shared_from_this()] { self->fan_out(); });
}

void NowFeed::fan_out() {
  fan_out_posted_.store(false);
  if (sessions_.empty()) return;
  const auto snapshot = current();
  if (!snapshot) return;
  // A change that leaves the record as it was (a state re-sent, a new background) makes no event
  // for the streams that have it; one that joined since may have another and gets it.
  const bool unchanged = last_sent_ && *last_sent_->json == *snapshot->json;
  const auto previous = last_sent_;
  last_sent_ = snapshot;
  std::vector<std::shared_ptr<EventStreamSession>> all;
  all.reserve(sessions_.size());
  for (auto* session : sessions_) all.push_back(session->shared_from_this());
  for (const auto& session : all) {
    if (session->shows(snapshot->json)) continue;
    if (unchanged && session->shows(previous->json)) {
      session->shows_now(snapshot->json);
      continue;
    }
    session->deliver(snapshot->event, snapshot->json);
  }
}

void NowFeed::stream(tcp::socket&& socket, common::ClientSlot client, std::function<bool()> admit,
                     bool ends_on_rotation, std::shared_ptr<void> hold) {
  auto moved = common::hand_over(std::move(socket), ioc_, "event stream");
  if (!moved) return;
  stream_count_.fetch_add(1, std::memory_order_relaxed);
  net::post(ioc_, [self = shared_from_this(), moved = std::move(*moved), client = std::move(client),
                   admit = std::move(admit), ends_on_rotation, hold = std::move(hold)]() mutable {
    auto session = std::make_shared<EventStreamSession>(std::move(moved), self, std::move(client),
                                                        ends_on_rotation, std::move(hold));
    self->sessions_.insert(session.get());
    if (admit && !admit()) return session->start(refusal_head(), nullptr, nullptr, true);
    const auto snapshot = self->current();
    if (!self->sweep_timer_) self->start_sweeps();
    if (!snapshot) return session->start(stream_head(), nullptr, nullptr);
    session->start(stream_head(), snapshot->event, snapshot->json);
  });
}

void NowFeed::remove(EventStreamSession* session) {
  if (sessions_.erase(session) > 0) stream_count_.fetch_sub(1, std::memory_order_relaxed);
}

void NowFeed::revoke_rotating() {
  net::post(ioc_, [self = shared_from_this()] {
    std::vector<std::shared_ptr<EventStreamSession>> revoked;
    for (auto* session : self->sessions_)
      if (session->ends_on_rotation()) revoked.push_back(session->shared_from_this());
    for (const auto& session : revoked) session->close_now();
  });
}

void NowFeed::close_all() {
  std::vector<std::shared_ptr<EventStreamSession>> all;
  for (auto* session : sessions_) all.push_back(session->shared_from_this());
  for (const auto& session : all) session->close_now();
  if (sweep_timer_) sweep_timer_->cancel();
}

void NowFeed::start_sweeps() {
  if (!sweep_timer_) sweep_timer_ = std::make_unique<net::steady_timer>(ioc_);
  sweep_timer_->expires_after(
      std::min<std::chrono::milliseconds>(kStreamSweepTick, heartbeat_interval()));
  sweep_timer_->async_wait([self = shared_from_this()](const boost::system::error_code& ec) {
    if (ec) return;
    self->sweep();
    // The timer stops with the last stream, so that a feed nobody follows holds nothing.
    if (self->sessions_.empty()) {
      self->sweep_timer_.reset();
      return;
    }
    self->start_sweeps();
  });
}

void NowFeed::sweep() {
  std::vector<std::shared_ptr<EventStreamSession>> all;
  all.reserve(sessions_.size());
  for (auto* session : sessions_) all.push_back(session->shared_from_this());
  const auto now = std::chrono::steady_clock::now();
  for (const auto& session : all) session->sweep(now, heartbeat_interval(), heartbeat());
}

}  // namespace tavelune::feed
