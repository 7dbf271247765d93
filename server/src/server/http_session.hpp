// One HTTP connection: reads requests one after another, writes the answers the routes give,
// streams uploads to their file, drains what a refused request still sends, or hands the socket
// to the relay on "/ws".
#pragma once

#include "common/client_address.hpp"
#include "common/client_limits.hpp"
#include "common/incoming_budget.hpp"
#include "http/file_upload.hpp"
#include "http/responses.hpp"
#include "server/routes.hpp"
#include "server/server_context.hpp"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/json.hpp>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace tavelune::server {

namespace beast = boost::beast;
namespace bhttp = boost::beast::http;
using tcp = boost::asio::ip::tcp;

// Limits of one request, with what happens past them.
inline constexpr std::size_t kMaxHeaderBytes = 16 * 1024;  // 431, then closed
inline constexpr std::chrono::seconds kIdleTimeout{30};    // no request on a connection: closed
// A request whose first byte has arrived must be complete (head, and the body of a control
// request) this soon, or the connection is dropped: trickling a byte now and then buys nothing.
inline constexpr std::chrono::seconds kRequestDeadline{10};
inline constexpr std::chrono::seconds kBodyIdleTimeout{60};  // upload with no bytes for this long
// After a refusal with the body unread, what the client still sends is read and discarded for a
// while (a lingering close): closing at once would reset the connection, and a client still
// sending would lose our answer with it. Ends sooner when the client goes quiet.
inline constexpr std::chrono::seconds kLingerTime{10};
inline constexpr std::chrono::seconds kLingerQuietTime{2};

class HttpSession : public std::enable_shared_from_this<HttpSession> {
 public:
  HttpSession(tcp::socket&& socket, std::shared_ptr<const ServerContext> context);
  ~HttpSession();
  void run();

 private:
  void do_read();
  void parse_head();
  void on_head_bytes(beast::error_code ec, std::size_t bytes);
  void malformed(beast::error_code ec);
  void on_header();
  void on_body(beast::error_code ec, std::size_t bytes);
  void hand_over(Upgrade upgrade);
  void start_event_stream(EventStream stream);
  void read_body();
  void start_upload(http::FileUpload upload);
  void read_upload();
  void on_upload(beast::error_code ec, std::size_t bytes);
  void put_upload();
  void upload_failed(beast::error_code ec);
  void finish_upload();
  void refuse_unread(http::Reply reply, bhttp::status status, std::string_view message,
                     boost::json::object details = {});
  void send(bhttp::message_generator&& message);
  void on_write(bool keep_alive, beast::error_code ec, std::size_t bytes);
  void drain();
  void do_close();
  void fail(beast::error_code ec, const char* what);
  // Counts this connection for `client` (a connection of a proxy changes clients between
  // requests); false when the client already holds its limit.
  bool count_for(const common::Client& client);
  boost::asio::ip::address peer_address();
  std::string peer_text();

  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::shared_ptr<const ServerContext> context_;
  std::optional<bhttp::request_parser<bhttp::empty_body>> header_parser_;
  std::optional<bhttp::request_parser<bhttp::string_body>> body_parser_;
  std::optional<bhttp::request_parser<bhttp::file_body>> upload_parser_;
  std::optional<http::FileUpload> upload_;
  common::ClientSlot client_;  // moves to the /ws session on an upgrade; outlives held_
  common::BudgetShare held_;   // the incomplete head or the control body being read
  std::chrono::steady_clock::time_point linger_until_{};
  bool draining_ = false;
  bool drain_after_answer_ = false;
};

}  // namespace tavelune::server
