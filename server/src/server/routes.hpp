// What the server answers, decided from a request and the context alone, with no socket: the HTTP
// session reads a head and asks route_head what to do with it, streams an upload where it says,
// and for a body read whole asks answer().
#pragma once

#include "common/client_address.hpp"
#include "feed/now_feed.hpp"
#include "http/file_upload.hpp"
#include "http/responses.hpp"
#include "server/server_context.hpp"

#include <boost/asio/ip/address.hpp>
#include <boost/beast/http.hpp>
#include <boost/json.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace tavelune::server {

namespace bhttp = boost::beast::http;

inline constexpr std::size_t kMaxJsonBodyBytes = 64 * 1024;  // control requests: 413

// A request's head, with what its parser read of the body's framing.
struct Head {
  const bhttp::request<bhttp::empty_body>& request;
  std::optional<std::uint64_t> content_length;
  bool chunked = false;
  boost::asio::ip::address peer;
};

// Answered at once, with the body left unread (the session then drains the connection).
struct Refuse {
  http::Reply reply;
  bhttp::status status;
  std::string message;
  boost::json::object details;
};
// "/ws": the connection goes to the relay, or in the cloud to the room the page names.
struct Upgrade {
  std::string handshake_answer;
  std::string cloud_room;
};
// A body that answer() needs whole: read it, at most kMaxJsonBodyBytes.
struct ReadBody {};
// GET /api/now/events (a room's, in the cloud): the connection goes to the feed, with what
// NowFeed::stream takes.
struct EventStream {
  std::shared_ptr<feed::NowFeed> feed;
  std::function<bool()> admit;
  bool ends_on_rotation = false;
  std::shared_ptr<void> hold;
};
using HeadRoute = std::variant<Refuse, Upgrade, http::FileUpload, ReadBody, EventStream>;

HeadRoute route_head(const Head& head, const ServerContext& context);

// The answer to a request whose body (if any) is read; `peer` is who sent it.
bhttp::message_generator answer(const bhttp::request<bhttp::string_body>& request,
                                const ServerContext& context, const boost::asio::ip::address& peer);

// A request answered once the control room has answered (showing a passage): true when `request`
// is one, and `deliver` then gets its answer, from any thread. False, and nothing done, otherwise.
bool answer_later(const bhttp::request<bhttp::string_body>& request, const ServerContext& context,
                  std::function<void(bhttp::message_generator)> deliver);

// Who a request counts for: the peer, or the client our proxy names.
common::Client client_of_request(const bhttp::request_header<>& request,
                                 const boost::asio::ip::address& peer, bool trust_proxy);

}  // namespace tavelune::server
