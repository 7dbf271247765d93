#include "server/http_session.hpp"

#include "api/api_routes.hpp"
#include "api/library_backup_routes.hpp"
#include "api/media_routes.hpp"
#include "cloud/cloud_api.hpp"
#include "cloud/creation_limit.hpp"
#include "cloud/entry_document.hpp"
#include "common/path_safety.hpp"
#include "http/file_response.hpp"
#include "http/request_framing.hpp"
#include "http/responses.hpp"
#include "relay/ws_handshake.hpp"

#include "common/throttled_log.hpp"
#include "http/origin_policy.hpp"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/json.hpp>

#include <fstream>
#include <iostream>
#include <sstream>

namespace tavelune::server {

namespace net = boost::asio;
namespace json = boost::json;

namespace {

constexpr std::string_view kHashedAssetsCache = "public, max-age=31536000, immutable";
constexpr std::string_view kRevalidateCache = "no-cache";
// Stored media never change under a name (names are made fresh for every upload).
constexpr std::string_view kMediaCache = "public, max-age=31536000, immutable";
// What a browser shows when the relay runs without its web client (the folder went missing): the
// screens already open keep working through /ws.
constexpr std::string_view kPagesUnavailableText =
    "TaveluneLive : pages indisponibles, le dossier du client web est introuvable sur ce "
    "serveur.\n";
// Bytes asked of the socket per read of a request head; most heads fit in one.
constexpr std::size_t kHeadReadBytes = 4096;
// Bytes asked of the socket per read of an upload's body, and of a body discarded.
constexpr std::size_t kBodyReadBytes = 64 * 1024;

std::string_view path_of(std::string_view target) {
  const auto end = target.find_first_of("?#");
  return end == std::string_view::npos ? target : target.substr(0, end);
}

std::string_view query_of(std::string_view target) {
  const auto start = target.find('?');
  if (start == std::string_view::npos) return {};
  auto query = target.substr(start + 1);
  return query.substr(0, query.find('#'));
}

// The value of `name` in a query ("room=abc&x=1"), as is (room ids need no decoding).
std::string_view query_value(std::string_view query, std::string_view name) {
  while (!query.empty()) {
    const auto amp = query.find('&');
    const auto pair = query.substr(0, amp);
    if (pair.size() > name.size() && pair.starts_with(name) && pair[name.size()] == '=')
      return pair.substr(name.size() + 1);
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return {};
}

bool is_under(std::string_view path, std::string_view prefix) {
  // "/api" and "/api/..." are under "/api/"; "/apiary" is not.
  const auto bare = prefix.substr(0, prefix.size() - 1);
  return path == bare || path.starts_with(prefix);
}

// The request itself breaks HTTP (as opposed to a connection that ended or timed out).
bool is_malformed(const beast::error_code& ec) {
  return ec.category() == bhttp::make_error_code(bhttp::error::bad_method).category() &&
         ec != bhttp::error::end_of_stream && ec != bhttp::error::partial_message &&
         ec != bhttp::error::need_more;
}

// Requests that change something (control requests, uploads, library snapshots and whatever comes
// under /api/ with another method than a read) are the ones a foreign page must not send.
bool acts_on_relay(bhttp::verb method, std::string_view path) {
  return is_under(path, "/api/") && method != bhttp::verb::get && method != bhttp::verb::head &&
         method != bhttp::verb::options;
}

// The library snapshots are a copy of the church's whole library: reading them is judged like
// acting, where the kept live state stays open to every page.
bool reads_private(std::string_view path) { return api::is_library_backup_path(path); }

// A page address of the client (/remote, /output/main ...) rather than a missing file.
bool looks_like_page(std::string_view path) {
  if (path.starts_with("/assets/")) return false;
  const auto last = path.substr(path.rfind('/') + 1);
  return last.find('.') == std::string_view::npos;
}

}  // namespace

HttpSession::HttpSession(tcp::socket&& socket, std::shared_ptr<const ServerContext> context)
    : stream_(std::move(socket)), context_(std::move(context)) {}

HttpSession::~HttpSession() {
  // A connection that ended mid-upload leaves no partial file behind.
  if (upload_) upload_->abandon();
}

void HttpSession::run() {
  // Behind our proxy every connection comes from it: the client is known from each request.
  if (!context_->trust_proxy) {
    beast::error_code ec;
    const auto peer = stream_.socket().remote_endpoint(ec);
    if (ec || !count_for(common::client_at(peer.address()))) {
      if (!ec)
        common::malformed_requests_log().print(
            "refusing a connection: " + peer.address().to_string() +
            " already holds its limit of connections");
      stream_.socket().close(ec);
      return;
    }
  }
  net::dispatch(stream_.get_executor(),
                beast::bind_front_handler(&HttpSession::do_read, shared_from_this()));
}

bool HttpSession::count_for(const common::Client& client) {
  if (client_.key() == client.key && !client.on_this_machine) return true;
  held_.draw_from(common::IncomingBudget::process(), nullptr);
  client_ = common::ClientSlot{};
  auto slot = common::ClientTable::process().connect(client);
  if (!slot) return false;
  client_ = std::move(*slot);
  held_.draw_from(common::IncomingBudget::process(), client_.incoming());
  return true;
}

void HttpSession::do_read() {
  header_parser_.emplace();
  header_parser_->header_limit(kMaxHeaderBytes);
  // Each route sets its own body limit once it knows what the body is for.
  header_parser_->body_limit(boost::none);
  if (buffer_.size() > 0) {  // a pipelined request is already here
    stream_.expires_after(kRequestDeadline);
    return parse_head();
  }
  // An idle connection keeps no large buffer.
  if (buffer_.capacity() > kHeadReadBytes) buffer_.shrink_to_fit();
  stream_.expires_after(kIdleTimeout);
  stream_.async_read_some(buffer_.prepare(kHeadReadBytes),
                          [self = shared_from_this()](beast::error_code ec, std::size_t bytes) {
                            self->buffer_.commit(bytes);
                            if (ec == net::error::eof && self->buffer_.size() == 0)
                              return self->do_close();
                            if (ec) return self->fail(ec, "read");
                            self->stream_.expires_after(kRequestDeadline);
                            self->parse_head();
                          });
}

void HttpSession::parse_head() {
  beast::error_code ec;
  while (buffer_.size() > 0 && !header_parser_->is_header_done()) {
    const std::size_t used = header_parser_->put(buffer_.data(), ec);
    buffer_.consume(used);
    if (ec == bhttp::error::need_more) break;
    if (ec) return malformed(ec);
  }
  if (header_parser_->is_header_done()) {
    held_.set(0);
    return on_header();
  }
  // The rest of the head is still to come; what waits for it counts against the budget.
  const auto space = buffer_.prepare(kHeadReadBytes);
  if (!held_.set(buffer_.capacity())) {
    header_parser_.reset();
    return refuse_unread(http::Reply{11, false, false, false}, bhttp::status::service_unavailable,
                         "server busy");
  }
  stream_.async_read_some(
      space, beast::bind_front_handler(&HttpSession::on_head_bytes, shared_from_this()));
}

void HttpSession::on_head_bytes(beast::error_code ec, std::size_t bytes) {
  buffer_.commit(bytes);
  if (ec) {
    held_.set(0);
    return fail(ec, "read header");
  }
  parse_head();
}

void HttpSession::malformed(beast::error_code ec) {
  common::malformed_requests_log().print("malformed request from " + peer_text() + ": " +
                                         ec.message());
  header_parser_.reset();
  held_.set(0);
  const auto status = ec == bhttp::error::header_limit
                          ? bhttp::status::request_header_fields_too_large
                          : bhttp::status::bad_request;
  refuse_unread(http::Reply{11, false, false, false}, status, "malformed request");
}

void HttpSession::on_header() {
  auto& request = header_parser_->get();
  if (const auto fault = http::framing_fault(request)) {
    common::malformed_requests_log().print("malformed request from " + peer_text() + ": " +
                                           fault->message);
    header_parser_.reset();
    return refuse_unread(http::Reply{11, false, false, false}, fault->status, fault->message);
  }
  const auto path = path_of(request.target());
  const bool upgrade = path == "/ws" && relay::wants_websocket(request);

  if (context_->trust_proxy && !count_for(client_address(request))) {
    const http::Reply reply = http::reply_for(request, false);
    header_parser_.reset();
    return refuse_unread(reply, bhttp::status::service_unavailable, "too many connections");
  }

  // (The cloud's rooms are guarded by their keys instead.)
  if (!context_->cloud &&
      (upgrade || acts_on_relay(request.method(), path) || reads_private(path)) &&
      !http::request_origin_allowed(request, context_->origins)) {
    const http::Reply reply = http::reply_for(request, false);
    const bool has_origin = request.find(bhttp::field::origin) != request.end();
    const std::string who = has_origin ? "pages of " + std::string(request[bhttp::field::origin])
                                       : "requests for " + std::string(request[bhttp::field::host]);
    header_parser_.reset();
    return refuse_unread(reply, bhttp::status::forbidden,
                         who + " may not drive this relay (see --allow-origin)");
  }
  if (upgrade) {
    auto answer = relay::answer_upgrade(request);
    if (const auto* refusal = std::get_if<relay::HandshakeRefusal>(&answer)) {
      const http::Reply reply = http::reply_for(request, false);
      header_parser_.reset();
      return refuse_unread(reply, refusal->status, refusal->reason);
    }
    if (!client_.wait_for_hello()) {
      http::Reply reply = http::reply_for(request, false);
      header_parser_.reset();
      // No body to wait for: the answer, then the end of the connection.
      reply.keep_alive = false;
      return send(http::error_response(reply, bhttp::status::service_unavailable,
                                       "too many connections waiting for their hello"));
    }
    const auto pending = buffer_.cdata();
    std::string early(static_cast<const char*>(pending.data()), pending.size());
    stream_.expires_never();
    held_.draw_from(common::IncomingBudget::process(), nullptr);  // the slot goes with the socket
    if (context_->cloud) {
      const std::string room(query_value(query_of(request.target()), "room"));
      context_->cloud->adopt(room, stream_.release_socket(),
                             std::move(std::get<std::string>(answer)), std::move(early),
                             std::move(client_));
      return;
    }
    context_->relay->adopt(stream_.release_socket(), std::move(std::get<std::string>(answer)),
                           std::move(early), std::move(client_));
    return;
  }
  if (context_->cloud) {
    if (const auto target = cloud::room_path(path);
        target && cloud::is_room_upload(*target, request.method()))
      return start_room_upload(*target);
  } else {
    if (path == "/api/media" && request.method() == bhttp::verb::post) return start_media_upload();
    if (path == api::kLibraryBackupPath && request.method() == bhttp::verb::put)
      return start_backup_upload();
  }

  const auto length = header_parser_->content_length();
  if (length && *length > kMaxJsonBodyBytes) {
    http::Reply reply = http::reply_for(request, true);
    header_parser_.reset();
    return refuse_unread(reply, bhttp::status::payload_too_large, "body too large");
  }
  // The body is read whole into memory: it is held within the budget until answered.
  const std::size_t body_bytes = length                      ? static_cast<std::size_t>(*length)
                                 : header_parser_->chunked() ? kMaxJsonBodyBytes
                                                             : 0;
  if (!held_.set(body_bytes)) {
    http::Reply reply = http::reply_for(request, true);
    header_parser_.reset();
    return refuse_unread(reply, bhttp::status::service_unavailable, "server busy");
  }
  body_parser_.emplace(std::move(*header_parser_));
  header_parser_.reset();
  body_parser_->body_limit(kMaxJsonBodyBytes);
  bhttp::async_read(stream_, buffer_, *body_parser_,
                    beast::bind_front_handler(&HttpSession::on_body, shared_from_this()));
}

void HttpSession::on_body(beast::error_code ec, std::size_t) {
  if (ec == bhttp::error::body_limit) {
    held_.set(0);
    const http::Reply reply = http::reply_for(body_parser_->get(), true);
    body_parser_.reset();
    return refuse_unread(reply, bhttp::status::payload_too_large, "body too large");
  }
  if (ec) {
    held_.set(0);
    body_parser_.reset();
    if (is_malformed(ec)) return malformed(ec);
    return fail(ec, "read body");
  }
  auto request = body_parser_->release();
  body_parser_.reset();
  if (answer_later(request)) {
    held_.set(0);
    return;
  }
  auto message = answer(request);
  held_.set(0);
  send(std::move(message));
}

bool HttpSession::answer_later(const bhttp::request<bhttp::string_body>& request) {
  if (context_->cloud || !context_->room) return false;
  const auto path = path_of(request.target());
  const auto parsed = api::parse_control_request(path, request.body());
  const http::Reply reply = http::reply_for(request, true);
  // The session reads nothing more until it has answered, as for any request.
  return api::control_answer_later(
      request, parsed, *context_->room,
      [self = shared_from_this(), reply](bhttp::status status, boost::json::object body) {
        net::post(self->stream_.get_executor(), [self, reply, status, body = std::move(body)] {
          self->send(http::json_response(reply, status, body));
        });
      });
}

bhttp::message_generator HttpSession::answer(const bhttp::request<bhttp::string_body>& request) {
  const auto path = path_of(request.target());
  const bool cross_origin = is_under(path, "/api/") || is_under(path, "/media/");
  const http::Reply reply = http::reply_for(request, cross_origin);
  const auto method = request.method();

  if (method == bhttp::verb::options) {
    // A page the relay does not trust gets no permission at all (the private-network one
    // included), so its browser never sends the request itself.
    if (cross_origin && !context_->cloud &&
        !http::request_origin_allowed(request, context_->origins))
      return http::error_response(http::reply_for(request, false), bhttp::status::forbidden,
                                  "origin not allowed");
    if (cross_origin) return http::preflight_response(request, reply);
    bhttp::response<bhttp::empty_body> res{bhttp::status::no_content, reply.version};
    res.set(bhttp::field::allow, "GET, HEAD, OPTIONS");
    http::finish(res, reply);
    return res;
  }
  if (is_under(path, "/api/")) {
    if (context_->cloud)
      return cloud::handle_cloud_api(request, path, reply, client_address(request).key,
                                     *context_->cloud);
    if (api::is_media_path(path))
      return api::handle_media(request, path, reply, context_->media ? &*context_->media : nullptr,
                               *context_->room);
    if (api::is_library_backup_path(path))
      return api::handle_library_backup(request, path, reply, context_->library_backups.get());
    return api::handle_api(request, path, reply, *context_->room,
                           {context_->port, context_->addresses});
  }
  if (method != bhttp::verb::get && method != bhttp::verb::head)
    return http::text_response(reply, bhttp::status::method_not_allowed, "Method not allowed\n");
  if (is_under(path, "/media/")) return answer_media(request, path, reply);
  if (path == "/ws")
    return http::text_response(reply, bhttp::status::upgrade_required, "WebSocket only\n");
  return answer_file(request, path, reply);
}

bhttp::message_generator HttpSession::answer_file(const bhttp::request_header<>& request,
                                                  std::string_view path, const http::Reply& reply) {
  if (context_->static_missing)
    return http::text_response(reply, bhttp::status::service_unavailable, kPagesUnavailableText);
  if (!context_->static_root)
    return http::text_response(reply, bhttp::status::not_found, "Not found\n");
  const auto& root = *context_->static_root;
  // The cloud serves its own entry document (with its marker) for every page, for "/index.html"
  // itself (which the offline worker caches and answers every page with) and under /r/<id>/.
  if (context_->cloud && (path == "/" || path == "/index.html" || path.starts_with("/r/")))
    return entry_document(request, reply);
  const auto index = [&] {
    if (context_->cloud) return entry_document(request, reply);
    const auto resolved = common::resolve_under(root, "/index.html");
    if (resolved.verdict != common::PathVerdict::ok)
      return http::text_response(reply, bhttp::status::not_found, "Not found\n");
    return http::file_response(request, reply, resolved.file, {kRevalidateCache, false});
  };
  if (path == "/") return index();

  const auto resolved = common::resolve_under(root, path);
  switch (resolved.verdict) {
    case common::PathVerdict::ok: {
      const bool hashed = path.starts_with("/assets/");
      return http::file_response(request, reply, resolved.file,
                                 {hashed ? kHashedAssetsCache : kRevalidateCache, false});
    }
    case common::PathVerdict::bad_request:
      return http::text_response(reply, bhttp::status::bad_request, "Bad request\n");
    case common::PathVerdict::not_found:
      break;
  }
  if (looks_like_page(path)) return index();
  return http::text_response(reply, bhttp::status::not_found, "Not found\n");
}

bhttp::message_generator HttpSession::answer_media(const bhttp::request_header<>& request,
                                                   std::string_view path,
                                                   const http::Reply& reply) {
  const auto name = path.substr(std::string_view("/media/").size());
  if (context_->cloud) {
    // "/media/<room id>/<name>"
    const auto slash = name.find('/');
    const auto file =
        slash == std::string_view::npos
            ? std::nullopt
            : context_->cloud->media_file(name.substr(0, slash), name.substr(slash + 1));
    if (!file) return http::text_response(reply, bhttp::status::not_found, "Not found\n");
    return http::file_response(request, reply, *file, {kMediaCache, true});
  }
  if (!context_->media || path.size() <= std::string_view("/media/").size())
    return http::text_response(reply, bhttp::status::not_found, "Not found\n");
  const auto file = context_->media->find(name);
  if (!file) return http::text_response(reply, bhttp::status::not_found, "Not found\n");
  return http::file_response(request, reply, *file, {kMediaCache, true});
}

void HttpSession::start_media_upload() {
  auto& request = header_parser_->get();
  if (!context_->media)
    return refuse_header(bhttp::status::service_unavailable, "no media folder (--data) configured");
  if (!context_->media->writable())
    return refuse_header(bhttp::status::service_unavailable, "the media folder cannot be written");
  const auto* type = media::media_type_for(request[bhttp::field::content_type]);
  if (!type)
    return refuse_header(bhttp::status::unsupported_media_type,
                         "accepted types: " + media::accepted_types_text());
  const auto& media = *context_->media;
  const auto upload = media.begin(*type);
  start_upload(http::FileUpload{.temp_path = upload.temp_path,
                                .max_bytes = context_->max_upload_bytes,
                                .finish =
                                    [&media, upload](const http::Reply& done, std::uint64_t) {
                                      return api::media_committed(done, media.commit(upload),
                                                                  "/media/" + upload.name);
                                    },
                                .abandon = [&media, upload] { media.abandon(upload); }});
}

void HttpSession::start_backup_upload() {
  if (!context_->library_backups)
    return refuse_header(bhttp::status::service_unavailable, "no data folder (--data) configured");
  // The session holds the context, and with it the folder, for as long as it lives.
  auto* backups = context_->library_backups.get();
  const auto incoming = backups->begin();
  start_upload(http::FileUpload{.temp_path = incoming.temp_path,
                                .max_bytes = backup::kMaxLibraryBackupBytes,
                                .finish =
                                    [backups, incoming](const http::Reply& done, std::uint64_t) {
                                      return api::library_backup_stored(done,
                                                                        backups->commit(incoming));
                                    },
                                .abandon = [backups, incoming] { backups->abandon(incoming); }});
}

void HttpSession::start_room_upload(const cloud::RoomPath& target) {
  const auto declared = header_parser_->content_length();
  auto upload = cloud::plan_room_upload(
      header_parser_->get(), declared ? std::optional<std::uint64_t>(*declared) : std::nullopt,
      target, *context_->cloud);
  if (const auto* refusal = std::get_if<cloud::Refusal>(&upload))
    return refuse_header(refusal->status, refusal->message);
  start_upload(std::move(std::get<http::FileUpload>(upload)));
}

void HttpSession::refuse_header(bhttp::status status, std::string_view message,
                                boost::json::object details) {
  const http::Reply reply = http::reply_for(header_parser_->get(), true);
  header_parser_.reset();
  refuse_unread(reply, status, message, std::move(details));
}

void HttpSession::start_upload(http::FileUpload upload) {
  auto& request = header_parser_->get();
  const http::Reply reply = http::reply_for(request, true);
  const auto length = header_parser_->content_length();
  if (length && *length > upload.max_bytes)
    return refuse_header(upload.past_limit_status, upload.past_limit_message,
                         {{"maxBytes", upload.max_bytes}});
  if (!header_parser_->chunked() && length.value_or(0) == 0)
    return refuse_header(bhttp::status::bad_request, "empty file");

  const bool wants_continue = beast::iequals(request[bhttp::field::expect], "100-continue");
  upload_parser_.emplace(std::move(*header_parser_));
  header_parser_.reset();
  upload_parser_->body_limit(upload.max_bytes);
  upload_parser_->eager(true);
  beast::error_code ec;
  upload_parser_->get().body().open(upload.temp_path.c_str(), beast::file_mode::write_new, ec);
  if (ec) {
    std::cerr << "tavelunelive-server: cannot create " << upload.temp_path << ": " << ec.message()
              << std::endl;
    upload_parser_.reset();
    return refuse_unread(reply, http::write_failure_status(ec.value()),
                         "cannot store the file: " + ec.message());
  }
  upload_ = std::move(upload);
  if (wants_continue) {
    auto interim = std::make_shared<bhttp::response<bhttp::empty_body>>(bhttp::status::continue_,
                                                                        reply.version);
    bhttp::async_write(
        stream_, *interim,
        [self = shared_from_this(), interim](beast::error_code write_ec, std::size_t) {
          if (write_ec) return self->fail(write_ec, "write 100-continue");
          self->put_upload();
        });
    return;
  }
  put_upload();
}

void HttpSession::read_upload() {
  if (upload_parser_->is_done()) return finish_upload();
  stream_.expires_after(kBodyIdleTimeout);
  stream_.async_read_some(buffer_.prepare(kBodyReadBytes),
                          beast::bind_front_handler(&HttpSession::on_upload, shared_from_this()));
}

void HttpSession::on_upload(beast::error_code ec, std::size_t bytes) {
  buffer_.commit(bytes);
  if (ec) {
    beast::error_code ignored;
    upload_parser_->get().body().file().close(ignored);
    upload_parser_.reset();
    return fail(ec, "upload");
  }
  put_upload();
}

// The socket is read here and the parser fed by hand, so that a failure of the file (the disk is
// full) is told apart from one of the connection and answered.
void HttpSession::put_upload() {
  while (buffer_.size() > 0 && !upload_parser_->is_done()) {
    beast::error_code ec;
    const std::size_t used = upload_parser_->put(buffer_.data(), ec);
    buffer_.consume(used);
    if (ec == bhttp::error::need_more) {
      // A chunk's size line that never ends is no body.
      if (buffer_.size() > kMaxHeaderBytes) return upload_failed(bhttp::error::bad_chunk);
      break;
    }
    if (ec) return upload_failed(ec);
  }
  read_upload();  // for more of the body, or to finish it
}

void HttpSession::upload_failed(beast::error_code ec) {
  beast::error_code ignored;
  upload_parser_->get().body().file().close(ignored);
  const http::FileUpload upload = std::move(*upload_);
  upload_.reset();
  upload.abandon();
  const http::Reply reply = http::reply_for(upload_parser_->get(), true);
  upload_parser_.reset();
  if (ec == bhttp::error::body_limit)
    return refuse_unread(reply, upload.past_limit_status, upload.past_limit_message,
                         {{"maxBytes", upload.max_bytes}});
  if (is_malformed(ec)) return malformed(ec);
  // Anything else came from writing the file.
  std::cerr << "tavelunelive-server: cannot write an upload: " << ec.message() << std::endl;
  refuse_unread(reply, http::write_failure_status(ec.value()),
                "cannot store the file: " + ec.message());
}

void HttpSession::finish_upload() {
  const http::Reply reply = http::reply_for(upload_parser_->get(), true);
  auto& file = upload_parser_->get().body().file();
  // Counted on the open file: what this upload wrote, whatever happened to its name meanwhile.
  beast::error_code ec;
  const std::uint64_t bytes = file.size(ec);
  beast::error_code close_ec;
  file.close(close_ec);
  if (!ec) ec = close_ec;
  upload_parser_.reset();
  auto upload = std::move(*upload_);
  upload_.reset();
  if (ec) {
    upload.abandon();
    return send(http::error_response(reply, http::write_failure_status(ec.value()),
                                     "cannot store the file: " + ec.message()));
  }
  if (bytes == 0) {  // chunked, with no chunk
    upload.abandon();
    return send(http::error_response(reply, bhttp::status::bad_request, "empty file"));
  }
  send(upload.finish(reply, bytes));
}

bhttp::message_generator HttpSession::entry_document(const bhttp::request_header<>& request,
                                                     const http::Reply& reply) {
  const auto resolved = common::resolve_under(*context_->static_root, "/index.html");
  std::ifstream in;
  if (resolved.verdict == common::PathVerdict::ok) in.open(resolved.file, std::ios::binary);
  if (!in) return http::text_response(reply, bhttp::status::not_found, "Not found\n");
  std::ostringstream content;
  content << in.rdbuf();
  std::string body = cloud::with_cloud_marker(content.str());
  const std::string etag = "\"cloud-" + std::to_string(std::hash<std::string>{}(body)) + "\"";
  const auto status = request[bhttp::field::if_none_match] == etag ? bhttp::status::not_modified
                                                                   : bhttp::status::ok;
  bhttp::response<bhttp::string_body> res{status, reply.version};
  res.set(bhttp::field::content_type, "text/html; charset=utf-8");
  res.set(bhttp::field::cache_control, "no-cache");
  res.set(bhttp::field::etag, etag);
  http::finish(res, reply);
  if (status == bhttp::status::ok) {
    res.content_length(body.size());
    if (!reply.head) res.body() = std::move(body);
  }
  return res;
}

common::Client HttpSession::client_address(const bhttp::request_header<>& request) {
  beast::error_code ec;
  const auto peer = stream_.socket().remote_endpoint(ec).address();
  // A proxy that appends a line of its own (HAProxy's "option forwardfor") instead of extending the
  // client's: the lines are one list, in order, and the last entry is still our proxy's.
  std::string forwarded;
  const auto [first, last] = request.equal_range("x-forwarded-for");
  for (auto line = first; line != last; ++line) {
    if (!forwarded.empty()) forwarded += ',';
    forwarded += line->value();
  }
  return common::client_of(peer, forwarded, context_->trust_proxy);
}

void HttpSession::refuse_unread(http::Reply reply, bhttp::status status, std::string_view message,
                                boost::json::object details) {
  // The rest of the body stays unread: answer, then discard what is still coming, and close.
  reply.keep_alive = false;
  drain_after_answer_ = true;
  send(http::error_response(reply, status, message, std::move(details)));
}

void HttpSession::send(bhttp::message_generator&& message) {
  const bool keep_alive = message.keep_alive();
  beast::async_write(
      stream_, std::move(message),
      beast::bind_front_handler(&HttpSession::on_write, shared_from_this(), keep_alive));
}

void HttpSession::on_write(bool keep_alive, beast::error_code ec, std::size_t) {
  if (ec) return fail(ec, "write");
  if (drain_after_answer_) return drain();
  if (!keep_alive) return do_close();
  do_read();
}

void HttpSession::drain() {
  const auto now = std::chrono::steady_clock::now();
  if (!draining_) {
    draining_ = true;
    // Our side is said; the client reads the answer while it still sends.
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    linger_until_ = now + kLingerTime;
  }
  const auto left = linger_until_ - now;
  if (left <= std::chrono::steady_clock::duration::zero()) {
    beast::error_code ignored;
    stream_.socket().close(ignored);
    return;
  }
  buffer_.clear();
  stream_.expires_after(std::min<std::chrono::steady_clock::duration>(left, kLingerQuietTime));
  stream_.async_read_some(buffer_.prepare(kBodyReadBytes),
                          [self = shared_from_this()](beast::error_code ec, std::size_t) {
                            if (ec) {
                              beast::error_code ignored;
                              self->stream_.socket().close(ignored);
                              return;
                            }
                            self->drain();
                          });
}

void HttpSession::do_close() {
  beast::error_code ec;
  stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
}

void HttpSession::fail(beast::error_code ec, const char* what) {
  if (upload_) {
    upload_->abandon();
    upload_.reset();
  }
  if (ec == net::error::operation_aborted || ec == beast::error::timeout || ec == net::error::eof ||
      ec == bhttp::error::end_of_stream || ec == net::error::connection_reset ||
      ec == bhttp::error::partial_message)
    return;
  common::malformed_requests_log().print("http " + std::string(what) + " (" + peer_text() +
                                         "): " + ec.message());
}

std::string HttpSession::peer_text() {
  beast::error_code ec;
  const auto endpoint = stream_.socket().remote_endpoint(ec);
  return ec ? std::string("a closed connection") : endpoint.address().to_string();
}

}  // namespace tavelune::server
