#include "api/api_routes.hpp"

#include "api/control_requests.hpp"
#include "common/throttled_log.hpp"

#include <boost/json.hpp>

namespace tavelune::api {

namespace json = boost::json;
using http::error_response;
using http::json_response;

namespace {

bhttp::message_generator info(const http::Reply& reply, const RelayReach& reach) {
  json::array addresses;
  if (reach.addresses)
    for (const auto& address : reach.addresses()) addresses.emplace_back(address);
  return json_response(reply, bhttp::status::ok,
                       json::object{{"port", reach.port}, {"addresses", std::move(addresses)}});
}

}  // namespace

bhttp::message_generator state_answer(const http::Reply& reply, relay::Room& room) {
  // Before the control room has published anything (and before any simple command) there is no
  // state: the answer is JSON null.
  const auto text = room.state_json();
  bhttp::response<bhttp::string_body> res{bhttp::status::ok, reply.version};
  res.set(bhttp::field::content_type, "application/json");
  res.set(bhttp::field::cache_control, "no-store");
  http::finish(res, reply);
  std::string body = text ? *text : std::string("null");
  res.content_length(body.size());
  if (!reply.head) res.body() = std::move(body);
  return res;
}

bhttp::message_generator control_answer(const bhttp::request<bhttp::string_body>& request,
                                        const ControlRequest& parsed, const http::Reply& reply,
                                        relay::Room& room) {
  if (request.method() != bhttp::verb::post)
    return error_response(reply, bhttp::status::method_not_allowed, "use POST");
  if (parsed.verdict == ControlRequest::Verdict::bad_request) {
    if (parsed.error == kNumberOutOfRange)
      common::malformed_requests_log().print("refused a control request: " + parsed.error);
    return error_response(reply, bhttp::status::bad_request, parsed.error);
  }

  const auto outcome = room.command(parsed.command);
  json::object answer{{"command", live::to_json(parsed.command)}};
  switch (outcome) {
    case relay::CommandOutcome::forwarded:
      answer["ok"] = true;
      answer["handledBy"] = "control";
      return json_response(reply, bhttp::status::ok, answer);
    case relay::CommandOutcome::applied:
      answer["ok"] = true;
      answer["handledBy"] = "server";
      return json_response(reply, bhttp::status::ok, answer);
    case relay::CommandOutcome::ignored:
      break;
  }
  answer["ok"] = false;
  answer["error"] = "no control room is connected";
  return json_response(reply, bhttp::status::service_unavailable, answer);
}

bhttp::message_generator handle_api(const bhttp::request<bhttp::string_body>& request,
                                    std::string_view path, const http::Reply& reply,
                                    relay::Room& room, const RelayReach& reach) {
  const bool read = request.method() == bhttp::verb::get || request.method() == bhttp::verb::head;
  if (path == "/api/info" || path == "/api/state") {
    if (!read) return error_response(reply, bhttp::status::method_not_allowed, "use GET");
    return path == "/api/info" ? info(reply, reach) : state_answer(reply, room);
  }
  const auto parsed = parse_control_request(path, request.body());
  if (parsed.verdict != ControlRequest::Verdict::not_a_control_path)
    return control_answer(request, parsed, reply, room);
  return error_response(reply, bhttp::status::not_found, "no such API route");
}

}  // namespace tavelune::api
