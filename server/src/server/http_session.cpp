/*
 * Carries one client connection through its requests: it reads a head, decides from that alone
 * where the request goes, then reads a body into memory, streams an upload to a file, or gives the
 * socket away to a WebSocket or event stream owner. Each socket operation's handler holds a shared
 * pointer to the session, so the session ends once no step starts another. Memory is claimed from
 * a shared budget before it is filled and given back when the request is done with. Refusals that
 * leave a body unread answer first, then discard input for a limited time.
 */
#include "server/http_session.hpp"

#include "http/request_framing.hpp"
#include "http/responses.hpp"
#include "server/routes.hpp"

#include "common/throttled_log.hpp"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/json.hpp>

#include <iostream>

namespace tavelune::server {

namespace net = boost::asio;

namespace {

// Bytes asked of the socket per read of a request head; most heads fit in one.
constexpr std::size_t kHeadReadBytes = 4096;
// Bytes asked of the socket per read of an upload's body, and of a body discarded.
constexpr std::size_t kBodyReadBytes = 64 * 1024;

// The request itself breaks HTTP (as opposed to a connection that ended or timed out).
bool is_malformed(const beast::error_code& ec) {
  // The HTTP parser's errors share one category, obtained here through one of its codes. The three
  // left out mean that the input stopped short, not that it was wrong.
  return ec.category() == bhttp::make_error_code(bhttp::error::bad_method).category() &&
         ec != bhttp::error::end_of_stream && ec != bhttp::error::partial_message &&
         ec != bhttp::error::need_more;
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
    // The endpoint cannot be read when the peer has already gone; there is no client to count
    // then, and the socket is closed without a log line.
    if (ec || !count_for(common::client_at(peer.address()))) {
      if (!ec)
        common::malformed_requests_log().print(
            "refusing a connection: " + peer.address().to_string() +
            " already holds its limit of connections");
      stream_.socket().close(ec);
      return;
    }
  }
  // The session must already be owned by a shared pointer here, so run() cannot be called from the
  // constructor.
  net::dispatch(stream_.get_executor(),
                beast::bind_front_handler(&HttpSession::do_read, shared_from_this()));
}

// Puts the connection under its client's slot. Behind a proxy this runs for each request, as one
// connection may carry requests of several clients; while the client stays the same, the slot is
// kept. On false the session holds no slot at all.
bool HttpSession::count_for(const common::Client& client) {
  if (client_.key() == client.key && !client.on_this_machine) return true;
  // held_ may draw on the old slot's account, so it is detached before that slot is dropped and
  // attached to the new one only once that is in place.
  held_.draw_from(common::IncomingBudget::process(), nullptr);
  client_ = common::ClientSlot{};
  auto slot = common::ClientTable::process().connect(client);
  if (!slot) return false;
  client_ = std::move(*slot);
  held_.draw_from(common::IncomingBudget::process(), client_.incoming());
  return true;
}

void HttpSession::do_read() {
  // A parser serves a single message, so each request gets a new one.
  header_parser_.emplace();
  header_parser_->header_limit(kMaxHeaderBytes);
  // Each route sets its own body limit once it knows what the body is for.
  header_parser_->body_limit(boost::none);
  // Reading the socket first could stall: the client may be waiting for the answer to a request
  // that is already in the buffer.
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
                            // End of stream with nothing buffered is a client that left between
                            // two requests, not an error.
                            if (ec == net::error::eof && self->buffer_.size() == 0)
                              return self->do_close();
                            if (ec) return self->fail(ec, "read");
                            // Set at the first byte and not renewed by the further reads of the
                            // head, so a head that trickles in must still be complete by then. A
                            // body read into memory runs under the same deadline.
                            self->stream_.expires_after(kRequestDeadline);
                            self->parse_head();
                          });
}

void HttpSession::parse_head() {
  beast::error_code ec;
  while (buffer_.size() > 0 && !header_parser_->is_header_done()) {
    const std::size_t used = header_parser_->put(buffer_.data(), ec);
    buffer_.consume(used);
    // Unparsed bytes stay in the buffer and are offered again together with the next read.
    if (ec == bhttp::error::need_more) break;
    if (ec) return malformed(ec);
  }
  if (header_parser_->is_header_done()) {
    held_.set(0);
    return on_header();
  }
  // The rest of the head is still to come; what waits for it counts against the budget.
  const auto space = buffer_.prepare(kHeadReadBytes);
  // Asked after prepare(), which may have grown the buffer: the capacity is what takes up memory,
  // not the bytes received so far.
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
  // Also reached from the body and upload paths, where this parser is already gone and the reset
  // does nothing.
  header_parser_.reset();
  held_.set(0);
  const auto status = ec == bhttp::error::header_limit
                          ? bhttp::status::request_header_fields_too_large
                          : bhttp::status::bad_request;
  refuse_unread(http::Reply{11, false, false, false}, status, "malformed request");
}

void HttpSession::on_header() {
  auto& request = header_parser_->get();
  // Comes before counting and routing, so that neither works on a head whose framing was found at
  // fault.
  if (const auto fault = http::framing_fault(request)) {
    common::malformed_requests_log().print("malformed request from " + peer_text() + ": " +
                                           fault->message);
    header_parser_.reset();
    return refuse_unread(http::Reply{11, false, false, false}, fault->status, fault->message);
  }
  // Only the head tells who the client behind the proxy is, so the counting that run() skipped
  // happens here.
  if (context_->trust_proxy &&
      !count_for(client_of_request(request, peer_address(), context_->trust_proxy))) {
    // Built before the reset, because `request` refers into the parser.
    const http::Reply reply = http::reply_for(request, false);
    header_parser_.reset();
    return refuse_unread(reply, bhttp::status::service_unavailable, "too many connections");
  }
  const auto declared = header_parser_->content_length();
  // The route is chosen before any body is asked for, so a refusal costs no body memory or file.
  auto route =
      route_head(Head{request, declared ? std::optional<std::uint64_t>(*declared) : std::nullopt,
                      header_parser_->chunked(), peer_address()},
                 *context_);
  if (auto* refusal = std::get_if<Refuse>(&route)) {
    header_parser_.reset();
    return refuse_unread(refusal->reply, refusal->status, refusal->message,
                         std::move(refusal->details));
  }
  if (auto* upgrade = std::get_if<Upgrade>(&route)) return hand_over(std::move(*upgrade));
  if (auto* stream = std::get_if<EventStream>(&route))
    return start_event_stream(std::move(*stream));
  if (auto* upload = std::get_if<http::FileUpload>(&route)) return start_upload(std::move(*upload));
  // What is left is answered from memory, with or without a body.
  read_body();
}

void HttpSession::hand_over(Upgrade upgrade) {
  if (!client_.wait_for_hello()) {
    http::Reply reply = http::reply_for(header_parser_->get(), false);
    header_parser_.reset();
    // No body to wait for: the answer, then the end of the connection.
    reply.keep_alive = false;
    return send(http::error_response(reply, bhttp::status::service_unavailable,
                                     "too many connections waiting for their hello"));
  }
  header_parser_.reset();
  const auto pending = buffer_.cdata();
  // Bytes behind the head are the client's first frames. They have already left the socket, so the
  // new owner gets them only through this copy.
  std::string early(static_cast<const char*>(pending.data()), pending.size());
  stream_.expires_never();
  held_.draw_from(common::IncomingBudget::process(), nullptr);  // the slot goes with the socket
  if (context_->cloud)
    return context_->cloud->adopt(upgrade.cloud_room, stream_.release_socket(),
                                  std::move(upgrade.handshake_answer), std::move(early),
                                  std::move(client_));
  // The client slot moves along with the socket. No operation of this session is pending any more,
  // so it ends when this handler returns.
  context_->relay->adopt(stream_.release_socket(), std::move(upgrade.handshake_answer),
                         std::move(early), std::move(client_));
}

void HttpSession::start_event_stream(EventStream stream) {
  header_parser_.reset();
  stream_.expires_never();
  held_.draw_from(common::IncomingBudget::process(), nullptr);  // the slot goes with the socket
  // The slot, the admission and the hold are moved with the socket, so that they no longer end
  // with this session.
  stream.feed->stream(stream_.release_socket(), std::move(client_), std::move(stream.admit),
                      stream.ends_on_rotation, std::move(stream.hold));
}

void HttpSession::read_body() {
  // The body is read whole into memory: it is held within the budget until answered.
  const auto length = header_parser_->content_length();
  // A declared length is reserved exactly: 300 bytes claim 300. A chunked body has no length in
  // advance, so the largest allowed one is claimed. With neither there is no body.
  const std::size_t body_bytes = length                      ? static_cast<std::size_t>(*length)
                                 : header_parser_->chunked() ? kMaxJsonBodyBytes
                                                             : 0;
  if (!held_.set(body_bytes)) {
    const http::Reply reply = http::reply_for(header_parser_->get(), true);
    header_parser_.reset();
    return refuse_unread(reply, bhttp::status::service_unavailable, "server busy");
  }
  // The new parser takes over the parsed head and continues with the body.
  body_parser_.emplace(std::move(*header_parser_));
  header_parser_.reset();
  body_parser_->body_limit(kMaxJsonBodyBytes);
  // Takes the body bytes already in buffer_ before it reads the socket.
  bhttp::async_read(stream_, buffer_, *body_parser_,
                    beast::bind_front_handler(&HttpSession::on_body, shared_from_this()));
}

void HttpSession::on_body(beast::error_code ec, std::size_t) {
  // This error is in the parser's category too, so is_malformed() would claim it and the client
  // would get 400 in place of 413.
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
  // The session reads nothing more until it has answered, as for any request.
  const bool later = answer_later(
      request, *context_, [self = shared_from_this()](bhttp::message_generator message) {
        // The callback may run on another thread, while the stream belongs to its executor. The
        // captured pointer keeps the session alive until the answer comes.
        net::post(self->stream_.get_executor(), [self, message = std::move(message)]() mutable {
          self->send(std::move(message));
        });
      });
  if (later) {
    held_.set(0);
    return;
  }
  auto message = answer(request, *context_, peer_address());
  // The budget is held until answer() has finished with the body.
  held_.set(0);
  send(std::move(message));
}

void HttpSession::start_upload(http::FileUpload upload) {
  auto& request = header_parser_->get();
  // The reply and the Expect header are taken now, since the move below empties the request.
  const http::Reply reply = http::reply_for(request, true);
  const bool wants_continue = beast::iequals(request[bhttp::field::expect], "100-continue");
  upload_parser_.emplace(std::move(*header_parser_));
  header_parser_.reset();
  // Going past this limit surfaces as an error from put(), which upload_failed() answers with the
  // upload's own status and message.
  upload_parser_->body_limit(upload.max_bytes);
  upload_parser_->eager(true);
  beast::error_code ec;
  // write_new fails when the path exists, so an upload cannot overwrite another file.
  upload_parser_->get().body().open(upload.temp_path.c_str(), beast::file_mode::write_new, ec);
  if (ec) {
    std::cerr << "tavelunelive-server: cannot create " << upload.temp_path << ": " << ec.message()
              << std::endl;
    upload_parser_.reset();
    return refuse_unread(reply, http::write_failure_status(ec.value()),
                         "cannot store the file: " + ec.message());
  }
  // Set only once the file is open: from here on fail() and the destructor abandon it, and before
  // this there is no file to abandon.
  upload_ = std::move(upload);
  if (wants_continue) {
    auto interim = std::make_shared<bhttp::response<bhttp::empty_body>>(bhttp::status::continue_,
                                                                        reply.version);
    // The write refers to the message without owning it, so the handler holds it until the write
    // is done.
    bhttp::async_write(
        stream_, *interim,
        [self = shared_from_this(), interim](beast::error_code write_ec, std::size_t) {
          if (write_ec) return self->fail(write_ec, "write 100-continue");
          self->put_upload();
        });
    return;
  }
  // Part of the body may have arrived with the head, so the buffer is used up before the socket is
  // read.
  put_upload();
}

void HttpSession::read_upload() {
  // Tested before reading: after the last byte the client only waits for its answer, and another
  // read would hang until the timeout.
  if (upload_parser_->is_done()) return finish_upload();
  // Renewed for each read, so a large upload may take long as long as bytes keep coming.
  stream_.expires_after(kBodyIdleTimeout);
  stream_.async_read_some(buffer_.prepare(kBodyReadBytes),
                          beast::bind_front_handler(&HttpSession::on_upload, shared_from_this()));
}

void HttpSession::on_upload(beast::error_code ec, std::size_t bytes) {
  buffer_.commit(bytes);
  if (ec) {
    beast::error_code ignored;
    // The file is closed before fail() abandons the upload.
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
  // Taken out of upload_ first, so that a later failure to send the answer does not abandon it a
  // second time; its limit and texts are still needed below.
  const http::FileUpload upload = std::move(*upload_);
  upload_.reset();
  upload.abandon();
  const http::Reply reply = http::reply_for(upload_parser_->get(), true);
  upload_parser_.reset();
  // Comes before is_malformed() for the same reason as in on_body().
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
  // Data written earlier may fail to reach the disk only at this point, so an error of close
  // counts as a failed upload; an error of size() takes precedence.
  file.close(close_ec);
  if (!ec) ec = close_ec;
  upload_parser_.reset();
  // With upload_ empty, neither the destructor nor a failed write of the answer abandons a file
  // that finish() has taken over.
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

void HttpSession::refuse_unread(http::Reply reply, bhttp::status status, std::string_view message,
                                boost::json::object details) {
  // The rest of the body stays unread: answer, then discard what is still coming, and close.
  reply.keep_alive = false;
  drain_after_answer_ = true;
  send(http::error_response(reply, status, message, std::move(details)));
}

void HttpSession::send(bhttp::message_generator&& message) {
  // Read before the move, which gives the message to the write.
  const bool keep_alive = message.keep_alive();
  beast::async_write(
      stream_, std::move(message),
      beast::bind_front_handler(&HttpSession::on_write, shared_from_this(), keep_alive));
}

void HttpSession::on_write(bool keep_alive, beast::error_code ec, std::size_t) {
  if (ec) return fail(ec, "write");
  // Has to come before the keep_alive test. Closing a socket that still has unread input can reset
  // the connection, and the client may then lose the answer.
  if (drain_after_answer_) return drain();
  if (!keep_alive) return do_close();
  do_read();
}

// Runs again after each read of discarded bytes. The first call ends our side and fixes the end
// time; later calls only check it, so a client that keeps sending cannot extend it.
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
  // The shorter of the two limits applies: with 1 second left in all and a longer quiet time, the
  // read gets 1 second.
  stream_.expires_after(std::min<std::chrono::steady_clock::duration>(left, kLingerQuietTime));
  // The bytes read are not committed, so the buffer does not grow.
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
  // Ends only the sending side. The socket itself closes with the session, as no further operation
  // is started.
  stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
}

// Last step of a broken connection: it starts nothing new, so the session ends with the handler
// that called it.
void HttpSession::fail(beast::error_code ec, const char* what) {
  if (upload_) {
    upload_->abandon();
    upload_.reset();
  }
  // Timeouts and clients that go away are ordinary ends and are not logged.
  if (ec == net::error::operation_aborted || ec == beast::error::timeout || ec == net::error::eof ||
      ec == bhttp::error::end_of_stream || ec == net::error::connection_reset ||
      ec == bhttp::error::partial_message)
    return;
  common::malformed_requests_log().print("http " + std::string(what) + " (" + peer_text() +
                                         "): " + ec.message());
}

boost::asio::ip::address HttpSession::peer_address() {
  beast::error_code ec;
  // When the endpoint cannot be read this is the unspecified address, not an exception;
  // peer_text() tells that case apart.
  return stream_.socket().remote_endpoint(ec).address();
}

std::string HttpSession::peer_text() {
  beast::error_code ec;
  const auto endpoint = stream_.socket().remote_endpoint(ec);
  return ec ? std::string("a closed connection") : endpoint.address().to_string();
}

}  // namespace tavelune::server
