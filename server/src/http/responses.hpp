// Building answers: every response goes through finish(), which sets the connection, the common
// headers and, for cross-origin routes, the CORS headers.
#pragma once

#include <boost/beast/http.hpp>
#include <boost/json.hpp>

#include <string_view>

namespace tavelune::http {

namespace bhttp = boost::beast::http;

// What an answer needs to know about the request it answers.
struct Reply {
  unsigned version = 11;
  bool keep_alive = true;
  bool cors = false;  // /api/ and /media/ answer pages of other origins (the desktop host's views)
  bool head = false;
};

template <class Body>
Reply reply_for(const bhttp::request<Body>& request, bool cors) {
  return Reply{request.version(), request.keep_alive(), cors,
               request.method() == bhttp::verb::head};
}

void add_cors_headers(bhttp::fields& fields);

template <class Body>
void finish(bhttp::response<Body>& res, const Reply& reply) {
  res.version(reply.version);
  res.keep_alive(reply.keep_alive);
  res.set(bhttp::field::server, "tavelunelive-server");
  res.set("x-content-type-options", "nosniff");
  if (reply.cors) add_cors_headers(res.base());
}

bhttp::message_generator text_response(const Reply& reply, bhttp::status status,
                                       std::string_view text);
bhttp::message_generator json_response(const Reply& reply, bhttp::status status,
                                       const boost::json::value& body);
// JSON {"error": message}, with `details` added (what a page needs to say more than the status).
bhttp::message_generator error_response(const Reply& reply, bhttp::status status,
                                        std::string_view message, boost::json::object details = {});
// The status for a file that could not be written, from the system's error number: 507 when the
// disk (or a quota of the system) is full, else 500.
bhttp::status write_failure_status(int error_number);

// The answer to a CORS preflight (OPTIONS with Access-Control-Request-Method).
bhttp::message_generator preflight_response(const bhttp::request_header<>& request,
                                            const Reply& reply);

}  // namespace tavelune::http
