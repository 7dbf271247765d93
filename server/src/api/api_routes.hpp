// The JSON routes under /api/ that need no streaming: info, state and the control requests.
// (The media upload streams its body and is driven by the HTTP session.)
#pragma once

#include "api/control_requests.hpp"
#include "http/responses.hpp"
#include "relay/room.hpp"

#include <boost/beast/http.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tavelune::api {

namespace bhttp = boost::beast::http;

// The kept state of `room` (JSON null before any), and a control request run on `room`: shared by
// the local relay and every cloud room.
bhttp::message_generator state_answer(const http::Reply& reply, relay::Room& room);
bhttp::message_generator control_answer(const bhttp::request<bhttp::string_body>& request,
                                        const ControlRequest& parsed, const http::Reply& reply,
                                        relay::Room& room);

// An answer given later, from any thread: its status and JSON body.
using DeferredAnswer = std::function<void(bhttp::status, boost::json::object)>;

// A control request whose answer waits for the control room: showing a passage, which it may not
// find (422 with its message). False, and nothing done, for any other request.
bool control_answer_later(const bhttp::request<bhttp::string_body>& request,
                          const ControlRequest& parsed, relay::Room& room,
                          const DeferredAnswer& respond);

// Where other machines reach the local relay, for /api/info.
struct RelayReach {
  unsigned short port = 0;
  const std::function<std::vector<std::string>()>& addresses;
};

// `path` is the request path without its query; the request body is already read.
bhttp::message_generator handle_api(const bhttp::request<bhttp::string_body>& request,
                                    std::string_view path, const http::Reply& reply,
                                    relay::Room& room, const RelayReach& reach);

}  // namespace tavelune::api
