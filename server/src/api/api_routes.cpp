/*
 * Turns HTTP requests under the API paths into JSON answers, reading from or sending commands to
 * the relay room. handle_api picks the route: the two read routes answer at once, and the rest
 * goes through parse_control_request to control_answer. control_answer_later is a separate entry
 * for commands whose answer has to wait for the control room. It has to be tried before
 * handle_api, which sends the command without waiting for a verdict.
 */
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
  // The callback may be unset, and the list is then an empty array instead of a missing field.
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
  // Built by hand because the room already gives serialized JSON, which json_response would need
  // as an object.
  bhttp::response<bhttp::string_body> res{bhttp::status::ok, reply.version};
  res.set(bhttp::field::content_type, "application/json");
  res.set(bhttp::field::cache_control, "no-store");
  http::finish(res, reply);
  std::string body = text ? *text : std::string("null");
  // The length is set before the body is moved away. A HEAD answer keeps this length but carries
  // no body.
  res.content_length(body.size());
  if (!reply.head) res.body() = std::move(body);
  return res;
}

namespace {

struct Answer {
  bhttp::status status;
  json::object body;
};

// Maps what the room did with a command to a status: 200 when the control room or the server took
// it, 503 when nobody did. The command is echoed in each case.
Answer outcome_answer(relay::CommandOutcome outcome, const live::Command& command) {
  json::object body{{"command", live::to_json(command)}};
  switch (outcome) {
    case relay::CommandOutcome::forwarded:
      body["ok"] = true;
      body["handledBy"] = "control";
      return {bhttp::status::ok, std::move(body)};
    case relay::CommandOutcome::applied:
      body["ok"] = true;
      body["handledBy"] = "server";
      return {bhttp::status::ok, std::move(body)};
    case relay::CommandOutcome::ignored:
      break;
  }
  body["ok"] = false;
  body["error"] = "no control room is connected";
  return {bhttp::status::service_unavailable, std::move(body)};
}

// What the control room said of a command it was asked to answer.
Answer answered(const std::optional<relay::CommandAnswer>& answer, const live::Command& command) {
  // Starts from the plain success answer, then corrects it. Silence keeps 200 with confirmed set
  // to false, while a refusal becomes 422 with the control room's own error text.
  auto [status, body] = outcome_answer(relay::CommandOutcome::forwarded, command);
  if (!answer) {
    body["confirmed"] = false;  // a control room that predates answers, or a busy one
  } else if (!answer->ok) {
    body["ok"] = false;
    body["error"] = answer->error;
    status = bhttp::status::unprocessable_entity;
  }
  return {status, std::move(body)};
}

}  // namespace

// The method is checked before the verdict, so a GET on a control path gets 405 even when its
// content is also wrong.
bhttp::message_generator control_answer(const bhttp::request<bhttp::string_body>& request,
                                        const ControlRequest& parsed, const http::Reply& reply,
                                        relay::Room& room) {
  if (request.method() != bhttp::verb::post)
    return error_response(reply, bhttp::status::method_not_allowed, "use POST");
  if (parsed.verdict == ControlRequest::Verdict::bad_request) {
    // Only this error is logged as well; other bad requests are just answered with 400.
    if (parsed.error == kNumberOutOfRange)
      common::malformed_requests_log().print("refused a control request: " + parsed.error);
    return error_response(reply, bhttp::status::bad_request, parsed.error);
  }
  auto [status, body] = outcome_answer(room.command(parsed.command), parsed.command);
  return json_response(reply, status, body);
}

// Returns false without touching the room or calling respond, and the caller must then answer by
// another way. True means the answer goes through respond, either already or once the control room
// has spoken.
bool control_answer_later(const bhttp::request<bhttp::string_body>& request,
                          const ControlRequest& parsed, relay::Room& room,
                          const DeferredAnswer& respond) {
  if (request.method() != bhttp::verb::post || parsed.verdict != ControlRequest::Verdict::command ||
      parsed.command.type != live::CommandType::bible)
    return false;
  // The callback may run after this function has returned, so it holds its own copies of respond
  // and the command, not references to the request.
  const auto outcome =
      room.command(parsed.command,
                   [respond, command = parsed.command](std::optional<relay::CommandAnswer> answer) {
                     auto [status, body] = answered(answer, command);
                     respond(status, std::move(body));
                   });
  // Nobody was asked, so there is no reply to wait for and respond is called before returning.
  if (outcome != relay::CommandOutcome::forwarded) {
    auto [status, body] = outcome_answer(outcome, parsed.command);
    respond(status, std::move(body));
  }
  return true;
}

bhttp::message_generator handle_api(const bhttp::request<bhttp::string_body>& request,
                                    std::string_view path, const http::Reply& reply,
                                    relay::Room& room, const RelayReach& reach) {
  // HEAD counts as reading; leaving out the body is up to the answer functions, through the reply.
  const bool read = request.method() == bhttp::verb::get || request.method() == bhttp::verb::head;
  if (path == "/api/info" || path == "/api/state") {
    if (!read) return error_response(reply, bhttp::status::method_not_allowed, "use GET");
    return path == "/api/info" ? info(reply, reach) : state_answer(reply, room);
  }
  // Parsing also decides whether the path is a control route, so an unknown path falls through to
  // the 404 whatever its method.
  const auto parsed = parse_control_request(path, request.body());
  if (parsed.verdict != ControlRequest::Verdict::not_a_control_path)
    return control_answer(request, parsed, reply, room);
  return error_response(reply, bhttp::status::not_found, "no such API route");
}

}  // namespace tavelune::api
