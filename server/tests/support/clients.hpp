// Loopback clients for integration tests: a WebSocket client that reads on its own thread (so a
// test can wait for a message with a deadline), and a plain HTTP exchange with a bounded wait.
#pragma once

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/json.hpp>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tavelune::testing {

namespace json = boost::json;
namespace bhttp = boost::beast::http;

inline constexpr std::chrono::milliseconds kWaitTimeout{5000};

class WsClient {
 public:
  // Connects to `target` (/ws, or /ws?room=<id> in the cloud); when `role` is not empty, says
  // hello (with `key` when there is one) and waits for the welcome.
  WsClient(unsigned short port, const std::string& role, const std::string& target = "/ws",
           const std::string& key = {});
  ~WsClient();
  WsClient(const WsClient&) = delete;
  WsClient& operator=(const WsClient&) = delete;

  void send_text(std::string text);
  void send_json(const json::value& value) { send_text(json::serialize(value)); }

  // The next received message (in order), or nothing after `timeout`.
  std::optional<json::value> next(std::chrono::milliseconds timeout = kWaitTimeout);
  // Skips messages until one matches; nothing after `timeout`.
  std::optional<json::value> next_matching(const std::function<bool(const json::value&)>& match,
                                           std::chrono::milliseconds timeout = kWaitTimeout);
  std::optional<json::value> next_of_type(const std::string& type,
                                          std::chrono::milliseconds timeout = kWaitTimeout);
  // Whether the server closed the connection (within `timeout`).
  bool wait_closed(std::chrono::milliseconds timeout = kWaitTimeout);
  // The code of the server's close frame, once closed (0 without one).
  std::uint16_t close_code();
  void close();

  json::value welcome;  // the welcome received at construction, when a role was given

 private:
  void do_read();
  void write_next();

  boost::asio::io_context ioc_;
  boost::beast::websocket::stream<boost::asio::ip::tcp::socket> ws_;
  boost::beast::flat_buffer buffer_;
  std::deque<std::string> outbox_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::string> inbox_;
  bool closed_ = false;
  std::uint16_t close_code_ = 0;
  std::thread thread_;
};

struct HttpAnswer {
  unsigned status = 0;
  bhttp::fields headers;
  std::string body;
  std::string header(std::string_view name) const {
    auto found = headers.find(name);
    return found == headers.end() ? std::string() : std::string(found->value());
  }
};

// One request on a fresh connection. `raw_target` is sent as is (no normalising).
HttpAnswer http_request(unsigned short port, bhttp::verb method, const std::string& raw_target,
                        const std::string& body = {},
                        const std::vector<std::pair<std::string, std::string>>& headers = {});

// Sends raw bytes and reads one response (for requests a client library would not send).
HttpAnswer http_raw(unsigned short port, const std::string& bytes);

}  // namespace tavelune::testing
