// The server's side of the WebSocket opening handshake.
#pragma once

#include <boost/beast/http.hpp>

#include <string>
#include <variant>

namespace tavelune::relay {

struct HandshakeRefusal {
  boost::beast::http::status status;
  const char* reason;
};

// Whether the request asks for a WebSocket at all (so that other requests take the HTTP path).
bool wants_websocket(const boost::beast::http::request_header<>& request);

// The "101 Switching Protocols" answer to a valid upgrade request, or why it is refused.
std::variant<std::string, HandshakeRefusal> answer_upgrade(
    const boost::beast::http::request_header<>& request);

}  // namespace tavelune::relay
