#include "relay/session_registry.hpp"

#include "relay/websocket_session.hpp"

#include <boost/asio/post.hpp>

namespace tavelune::relay {

namespace net = boost::asio;

SessionRegistry::SessionRegistry(net::io_context& ioc) : ioc_(ioc), sweep_timer_(ioc) {}

void SessionRegistry::add(WebSocketSession* session) { sessions_.insert(session); }

void SessionRegistry::remove(WebSocketSession* session) { sessions_.erase(session); }

void SessionRegistry::want_flush(std::shared_ptr<WebSocketSession> session) {
  const bool first = to_flush_.empty();
  to_flush_.push_back(std::move(session));
  // Sessions read by themselves flush at the end of their handler; for frames that come from
  // elsewhere (a timer, an HTTP control request) the flush runs right after the current handler.
  if (first) net::post(ioc_, [this] { flush_all(); });
}

void SessionRegistry::flush_all() {
  // Flushing can queue more (a close after a failed write): take the list as it is now.
  std::vector<std::shared_ptr<WebSocketSession>> batch;
  batch.swap(to_flush_);
  for (auto& session : batch) session->flush();
  if (to_flush_.empty() && batch.capacity() > to_flush_.capacity()) {
    batch.clear();
    to_flush_.swap(batch);  // keep the grown storage for the next burst
  }
}

void SessionRegistry::close_all() {
  std::vector<std::shared_ptr<WebSocketSession>> all;
  for (auto* session : sessions_) all.push_back(session->shared_from_this());
  for (auto& session : all) session->close_now();
  to_flush_.clear();
}

void SessionRegistry::ask_all_to_leave(std::uint16_t code) {
  std::vector<std::shared_ptr<WebSocketSession>> all;
  for (auto* session : sessions_) all.push_back(session->shared_from_this());
  for (auto& session : all) session->refuse(code);
}

void SessionRegistry::start_sweeps() {
  sweep_timer_.expires_after(kSweepTick);
  sweep_timer_.async_wait([this](const boost::system::error_code& ec) {
    if (ec || stopped_) return;
    sweep();
    start_sweeps();
  });
}

void SessionRegistry::stop() {
  stopped_ = true;
  sweep_timer_.cancel();
}

void SessionRegistry::sweep() {
  std::vector<std::shared_ptr<WebSocketSession>> all;
  all.reserve(sessions_.size());
  for (auto* session : sessions_) all.push_back(session->shared_from_this());
  const auto now = std::chrono::steady_clock::now();
  std::size_t pings = 0;
  for (auto& session : all)
    if (session->sweep(now, pings < kMaxPingsPerTick)) ++pings;
  flush_all();
}

}  // namespace tavelune::relay
