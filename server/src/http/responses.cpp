/*
 * Builds the small in-memory answers: text, JSON, errors and CORS preflights. Error answers become
 * JSON answers, and these share with_body() with plain text, so caching, length and HEAD are
 * handled in one place. The preflight answer has no body and is assembled separately. Both routes
 * call finish() for the common headers.
 */
#include "http/responses.hpp"

#include <cerrno>
#include <string>

namespace tavelune::http {

namespace {
// How long a browser may reuse a preflight answer.
constexpr std::string_view kPreflightMaxAgeSeconds = "86400";
constexpr std::string_view kAllowedMethods = "GET, HEAD, POST, PUT, DELETE, OPTIONS";
constexpr std::string_view kDefaultAllowedHeaders = "content-type, authorization";

bhttp::message_generator with_body(const Reply& reply, bhttp::status status,
                                   std::string_view content_type, std::string body) {
  bhttp::response<bhttp::string_body> res{status, reply.version};
  res.set(bhttp::field::content_type, content_type);
  res.set(bhttp::field::cache_control, "no-store");
  // The only credentials we take are bearer keys.
  if (status == bhttp::status::unauthorized) res.set(bhttp::field::www_authenticate, "Bearer");
  finish(res, reply);
  // Measured before the move empties the string. A HEAD answer leaves the body out but still
  // announces the length that GET would send.
  const auto length = body.size();
  if (!reply.head) res.body() = std::move(body);
  res.content_length(length);
  return res;
}
}  // namespace

void add_cors_headers(bhttp::fields& fields) {
  fields.set(bhttp::field::access_control_allow_origin, "*");
  // Scripts on another origin can read only a few basic response headers unless the rest are named
  // here; seeking and cache checks need these.
  fields.set(bhttp::field::access_control_expose_headers,
             "content-length, content-range, accept-ranges, etag");
}

bhttp::message_generator text_response(const Reply& reply, bhttp::status status,
                                       std::string_view text) {
  return with_body(reply, status, "text/plain; charset=utf-8", std::string(text));
}

bhttp::message_generator json_response(const Reply& reply, bhttp::status status,
                                       const boost::json::value& body) {
  return with_body(reply, status, "application/json", boost::json::serialize(body));
}

bhttp::message_generator error_response(const Reply& reply, bhttp::status status,
                                        std::string_view message, boost::json::object details) {
  // Written last, so an "error" key already in details is replaced by message.
  details["error"] = message;
  return json_response(reply, status, details);
}

bhttp::status write_failure_status(int error_number) {
  // EDQUOT is a used-up quota and EFBIG a file over the system's size limit; both count as lack of
  // room, like a full disk.
  if (error_number == ENOSPC || error_number == EDQUOT || error_number == EFBIG)
    return bhttp::status::insufficient_storage;
  return bhttp::status::internal_server_error;
}

bhttp::message_generator preflight_response(const bhttp::request_header<>& request,
                                            const Reply& reply) {
  bhttp::response<bhttp::empty_body> res{bhttp::status::no_content, reply.version};
  finish(res, reply);
  // Added whatever reply.cors says, since a preflight without these headers fails in the browser.
  add_cors_headers(res.base());
  res.set(bhttp::field::access_control_allow_methods, kAllowedMethods);
  // Echoes the header names the browser asked for, so a page may send any of them. The short
  // default serves only when the request lists none.
  const auto asked = request[bhttp::field::access_control_request_headers];
  res.set(bhttp::field::access_control_allow_headers,
          asked.empty() ? kDefaultAllowedHeaders : std::string_view(asked));
  res.set(bhttp::field::access_control_max_age, kPreflightMaxAgeSeconds);
  // Chrome's Private Network Access asks before a public page may reach a LAN address.
  if (request["access-control-request-private-network"] == "true")
    res.set("access-control-allow-private-network", "true");
  res.content_length(0);
  return res;
}

}  // namespace tavelune::http
