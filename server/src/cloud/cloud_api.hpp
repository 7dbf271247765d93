// The cloud's JSON routes: POST /api/rooms, and under /api/r/<id>/ the room's information,
// renaming, key rotation, kept state, control requests and library snapshots, each checked against
// the key in the "authorization: Bearer" header. (Uploads stream their body: the HTTP session asks
// plan_room_upload where to.)
#pragma once

#include "api/api_routes.hpp"
#include "cloud/cloud_service.hpp"
#include "http/file_upload.hpp"
#include "http/responses.hpp"

#include <boost/beast/http.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace tavelune::cloud {

namespace bhttp = boost::beast::http;

// The key of an "authorization" header "Bearer <key>" (scheme in any case), or nothing.
std::optional<std::string_view> bearer_key(std::string_view authorization);

// A room route's parts: "/api/r/<id>/<rest>" gives the id and "/<rest>"; nothing for other paths.
struct RoomPath {
  std::string_view id;
  std::string_view rest;
};
std::optional<RoomPath> room_path(std::string_view path);

// A room's upload: where the HTTP session streams its body, or why it is refused unread.
using RoomUpload = std::variant<http::FileUpload, Refusal>;

// "/media" (POST) and "/library-backup" (PUT): bodies the HTTP session streams to a file.
bool is_room_upload(const RoomPath& target, bhttp::verb method);
RoomUpload plan_room_upload(const bhttp::request_header<>& request,
                            std::optional<std::uint64_t> content_length, const RoomPath& target,
                            CloudService& cloud);

// A room's control request answered once its control room has answered (showing a passage, which
// it may not find), through `respond`; false for every other request, left to handle_cloud_api.
bool answer_cloud_later(const bhttp::request<bhttp::string_body>& request, std::string_view path,
                        CloudService& cloud, const api::DeferredAnswer& respond);

// `path` is the request path without its query; the body is already read. `client` is who a room
// creation counts for (see client_of).
bhttp::message_generator handle_cloud_api(const bhttp::request<bhttp::string_body>& request,
                                          std::string_view path, const http::Reply& reply,
                                          const std::string& client, CloudService& cloud);

}  // namespace tavelune::cloud
