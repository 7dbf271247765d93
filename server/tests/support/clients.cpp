/*
 * Gives tests a WebSocket client that can be used with blocking calls, and functions that send one
 * HTTP request and return its answer. The WebSocket client runs its reads and writes on a thread
 * of its own: received messages go into an inbox under a mutex, and the test's thread waits on a
 * condition variable for a message or for the end of the connection. Calls that send or close are
 * posted to that thread, so once it runs the stream is used from there. The HTTP functions need no
 * thread and open a new connection for each call.
 */
#include "support/clients.hpp"

#include <boost/asio/connect.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>

#include <stdexcept>

#include <sys/socket.h>
#include <sys/time.h>

namespace tavelune::testing {

namespace net = boost::asio;
namespace beast = boost::beast;
using tcp = net::ip::tcp;

namespace {

// Blocking socket operations give up after this long, so a broken server fails a test instead
// of hanging it.
constexpr int kSocketTimeoutSeconds = 10;

void set_socket_timeouts(tcp::socket& socket) {
  timeval tv{kSocketTimeoutSeconds, 0};
  setsockopt(socket.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  setsockopt(socket.native_handle(), SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

tcp::endpoint loopback(unsigned short port) {
  return tcp::endpoint{net::ip::make_address("127.0.0.1"), port};
}

HttpAnswer read_answer(tcp::socket& socket, bool head) {
  beast::flat_buffer buffer;
  bhttp::response_parser<bhttp::string_body> parser;
  // Beast's default limit for a response body is much lower and would make a large download fail
  // here.
  parser.body_limit(256u * 1024 * 1024);
  // The length announced in an answer to HEAD has no bytes behind it, so the read would wait for
  // them.
  if (head) parser.skip(true);
  bhttp::read(socket, buffer, parser);
  auto res = parser.release();
  HttpAnswer out;
  out.status = res.result_int();
  out.headers = res.base();
  out.body = std::move(res.body());
  return out;
}

}  // namespace

WsClient::WsClient(unsigned short port, const std::string& role, const std::string& target,
                   const std::string& key)
    : ws_(ioc_) {
  ws_.next_layer().connect(loopback(port));
  set_socket_timeouts(ws_.next_layer());
  ws_.handshake("127.0.0.1:" + std::to_string(port), target);
  // No read timeout from here: the reader thread blocks in the io_context, not in the socket.
  timeval none{0, 0};
  setsockopt(ws_.next_layer().native_handle(), SOL_SOCKET, SO_RCVTIMEO, &none, sizeof none);
  // Has to come before the thread starts: run returns at once when the io_context has no work.
  // This pending read is also what keeps the thread alive later.
  do_read();
  thread_ = std::thread([this] { ioc_.run(); });
  // With an empty role nothing is sent, which leaves the first message to the test.
  if (!role.empty()) {
    json::object hello{{"type", "hello"}, {"role", role}};
    if (!key.empty()) hello["key"] = key;
    send_json(hello);
    auto first = next_of_type("welcome");
    if (!first) throw std::runtime_error("no welcome for " + role);
    welcome = *first;
  }
}

// Closing the socket makes the pending read fail; its handler starts no other, so run is out of
// work and join returns. If the connection had ended before, the thread is already done and the
// posted close isn't run.
WsClient::~WsClient() {
  net::post(ioc_, [this] {
    beast::error_code ignored;
    ws_.next_layer().close(ignored);
  });
  thread_.join();
}

void WsClient::do_read() {
  ws_.async_read(buffer_, [this](beast::error_code ec, std::size_t) {
    std::lock_guard lock(mutex_);
    if (ec) {
      closed_ = true;
      // The code from the peer's close frame, or 0 if the connection ended without one.
      close_code_ = static_cast<std::uint16_t>(ws_.reason().code);
      changed_.notify_all();
      return;
    }
    inbox_.push_back(beast::buffers_to_string(buffer_.data()));
    buffer_.consume(buffer_.size());
    changed_.notify_all();
    // Starting the read under the lock can't deadlock, since its handler is never called from
    // within this call.
    do_read();
  });
}

// Returns before anything is written. The outbox is used on the reader thread alone, so it needs
// no lock.
void WsClient::send_text(std::string text) {
  net::post(ioc_, [this, text = std::move(text)]() mutable {
    outbox_.push_back(std::move(text));
    // A size of 1 means that no write was running; otherwise the handler of the current write goes
    // on to this text.
    if (outbox_.size() == 1) write_next();
  });
}

// Writes one after another: at most one async_write may be in flight.
void WsClient::write_next() {
  ws_.text(true);
  ws_.async_write(net::buffer(outbox_.front()), [this](beast::error_code ec, std::size_t) {
    // The text stays in the queue until now because async_write reads from it without a copy.
    outbox_.pop_front();
    if (!ec && !outbox_.empty()) write_next();
  });
}

std::optional<json::value> WsClient::next(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  if (!changed_.wait_for(lock, timeout, [&] { return !inbox_.empty() || closed_; }))
    return std::nullopt;
  // Empty here means the connection closed. Messages that came before the close are still handed
  // out first.
  if (inbox_.empty()) return std::nullopt;
  std::string text = std::move(inbox_.front());
  inbox_.pop_front();
  lock.unlock();
  boost::system::error_code ec;
  auto value = json::parse(text, ec);
  if (ec) return json::value(json::string(text));  // not JSON: handed over as a string
  return value;
}

std::optional<json::value> WsClient::next_matching(
    const std::function<bool(const json::value&)>& match, std::chrono::milliseconds timeout) {
  // One deadline for the whole search: with 500 ms, a message skipped after 100 ms leaves 400 for
  // the rest. Messages that don't match are dropped, so a later call won't find them.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    auto message = next(left);
    if (!message) return std::nullopt;
    if (match(*message)) return message;
  }
}

std::optional<json::value> WsClient::next_of_type(const std::string& type,
                                                  std::chrono::milliseconds timeout) {
  return next_matching(
      [&](const json::value& m) {
        const auto* object = m.if_object();
        // Text that isn't JSON arrives as a string value and is passed over here.
        if (!object) return false;
        const auto* t = object->if_contains("type");
        return t && t->is_string() && t->get_string() == type;
      },
      timeout);
}

bool WsClient::wait_closed(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return closed_; });
}

std::uint16_t WsClient::close_code() {
  std::lock_guard lock(mutex_);
  return close_code_;
}

// The close handshake ends the pending read, whose handler marks the client closed; the call waits
// for that mark, up to the default timeout.
void WsClient::close() {
  net::post(ioc_, [this] {
    ws_.async_close(beast::websocket::close_code::normal, [](beast::error_code) {});
  });
  wait_closed();
}

// Sends the bytes as they are, so a test can send a request that Beast wouldn't build.
HttpAnswer http_raw(unsigned short port, const std::string& bytes) {
  net::io_context ioc;
  tcp::socket socket(ioc);
  socket.connect(loopback(port));
  set_socket_timeouts(socket);
  net::write(socket, net::buffer(bytes));
  return read_answer(socket, false);
}

HttpAnswer http_request(unsigned short port, bhttp::verb method, const std::string& raw_target,
                        const std::string& body,
                        const std::vector<std::pair<std::string, std::string>>& headers) {
  bhttp::request<bhttp::string_body> req{method, raw_target, 11};
  req.set(bhttp::field::host, "127.0.0.1:" + std::to_string(port));
  req.set(bhttp::field::connection, "close");
  // Set after the defaults, so a caller can replace Host or Connection.
  for (const auto& [name, value] : headers) req.set(name, value);
  // A POST with an empty body still gets a Content-Length of 0; other methods without a body send
  // none.
  if (!body.empty() || method == bhttp::verb::post) {
    req.body() = body;
    req.prepare_payload();
  }
  net::io_context ioc;
  tcp::socket socket(ioc);
  socket.connect(loopback(port));
  set_socket_timeouts(socket);
  bhttp::write(socket, req);
  return read_answer(socket, method == bhttp::verb::head);
}

}  // namespace tavelune::testing
