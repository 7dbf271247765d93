// One HTTP connection: reads requests one after another and answers files, media, the API, or
// hands the socket to a WebSocketSession on "/ws".
#pragma once

#include "cloud/cloud_api.hpp"
#include "http/file_upload.hpp"
#include "http/responses.hpp"
#include "http/server_context.hpp"
#include "media/media_store.hpp"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace tavelune::http {

namespace beast = boost::beast;
namespace bhttp = boost::beast::http;
using tcp = boost::asio::ip::tcp;

// Limits of one request, with what happens past them.
inline constexpr std::size_t kMaxHeaderBytes = 16 * 1024;    // 431-like: connection closed
inline constexpr std::size_t kMaxJsonBodyBytes = 64 * 1024;  // control requests: 413
inline constexpr std::chrono::seconds kHeaderTimeout{30};    // slow or idle client: closed
inline constexpr std::chrono::seconds kBodyIdleTimeout{60};  // upload with no bytes for this long
// After refusing an upload mid-body we read and discard what is still coming for a moment, so the
// client sees our answer instead of a reset connection.
inline constexpr std::chrono::seconds kDrainTime{3};
inline constexpr std::size_t kDrainMaxBytes = 64u * 1024 * 1024;

class HttpSession : public std::enable_shared_from_this<HttpSession> {
 public:
  HttpSession(tcp::socket&& socket, std::shared_ptr<const ServerContext> context);
  ~HttpSession();
  void run();

 private:
  void do_read();
  void on_header(beast::error_code ec, std::size_t bytes);
  void on_body(beast::error_code ec, std::size_t bytes);
  void start_media_upload();
  void start_backup_upload();
  void start_room_upload(const cloud::RoomPath& target);
  void start_upload(FileUpload upload);
  // Answers a request from its header alone; its body is never read.
  void refuse_header(bhttp::status status, std::string_view message);
  void read_upload();
  void on_upload(beast::error_code ec, std::size_t bytes);
  void finish_upload();
  void refuse_unread(Reply reply, bhttp::status status, std::string_view message);
  void send(bhttp::message_generator&& message);
  void on_write(bool keep_alive, beast::error_code ec, std::size_t bytes);
  void drain();
  void do_close();
  void fail(beast::error_code ec, const char* what);

  bhttp::message_generator answer(const bhttp::request<bhttp::string_body>& request);
  bhttp::message_generator answer_file(const bhttp::request_header<>& request,
                                       std::string_view path, const Reply& reply);
  bhttp::message_generator answer_media(const bhttp::request_header<>& request,
                                        std::string_view path, const Reply& reply);
  bhttp::message_generator entry_document(const bhttp::request_header<>& request,
                                          const Reply& reply);
  // Who a room creation counts for: the peer, or the client our proxy names.
  std::string client_address(const bhttp::request_header<>& request);

  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::shared_ptr<const ServerContext> context_;
  std::optional<bhttp::request_parser<bhttp::empty_body>> header_parser_;
  std::optional<bhttp::request_parser<bhttp::string_body>> body_parser_;
  std::optional<bhttp::request_parser<bhttp::file_body>> upload_parser_;
  std::optional<FileUpload> upload_;
  std::size_t drained_ = 0;
  bool draining_ = false;
  bool drain_after_answer_ = false;
};

}  // namespace tavelune::http
