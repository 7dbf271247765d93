/*
 * Decides whether an HTTP request asks for a WebSocket and, if so, produces either the complete
 * 101 answer as text or a status and reason to refuse with. The two steps are separate so that a
 * faulty upgrade request gets its own refusal. Nothing is sent from here.
 */
#include "relay/ws_handshake.hpp"

#include "relay/ws_codec.hpp"

#include <boost/beast/core/string.hpp>

namespace tavelune::relay {

namespace bhttp = boost::beast::http;

namespace {
// Whether a comma-separated header holds `token`, ignoring case and spaces.
bool has_token(boost::beast::string_view header, std::string_view token) {
  std::size_t start = 0;
  // The bound includes size(), so an absent or empty header yields one empty item and no match. In
  // "keep-alive, Upgrade" the second item starts at 11 and loses its space below.
  while (start <= header.size()) {
    std::size_t end = header.find(',', start);
    if (end == boost::beast::string_view::npos) end = header.size();
    auto item = header.substr(start, end - start);
    while (!item.empty() && (item.front() == ' ' || item.front() == '\t')) item.remove_prefix(1);
    while (!item.empty() && (item.back() == ' ' || item.back() == '\t')) item.remove_suffix(1);
    if (boost::beast::iequals(item, token)) return true;
    // After the last item this is size() + 1, which ends the loop.
    start = end + 1;
  }
  return false;
}
}  // namespace

bool wants_websocket(const bhttp::request_header<>& request) {
  return has_token(request[bhttp::field::upgrade], "websocket");
}

std::variant<std::string, HandshakeRefusal> answer_upgrade(const bhttp::request_header<>& request) {
  if (request.method() != bhttp::verb::get || request.version() != 11)
    return HandshakeRefusal{bhttp::status::bad_request,
                            "WebSocket upgrade needs GET over HTTP/1.1"};
  if (!has_token(request[bhttp::field::connection], "upgrade"))
    return HandshakeRefusal{bhttp::status::bad_request, "missing Connection: upgrade"};
  if (request[bhttp::field::sec_websocket_version] != "13")
    return HandshakeRefusal{bhttp::status::upgrade_required, "WebSocket version 13 only"};
  const auto key = request[bhttp::field::sec_websocket_key];
  // A missing key header arrives as an empty view and is turned down for its length.
  const auto accept = ws::accept_key(std::string_view(key.data(), key.size()));
  if (!accept) return HandshakeRefusal{bhttp::status::bad_request, "bad Sec-WebSocket-Key"};
  // No extension (permessage-deflate) and no subprotocol: frames go out exactly as kept.
  return "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
         "Sec-WebSocket-Accept: " +
         *accept + "\r\nServer: tavelunelive-server\r\n\r\n";
}

}  // namespace tavelune::relay
