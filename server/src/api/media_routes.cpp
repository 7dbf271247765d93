#include "api/media_routes.hpp"

#include <boost/json.hpp>

#include <iostream>

namespace tavelune::api {

namespace json = boost::json;
using http::error_response;

bool is_media_path(std::string_view path) {
  return path == kMediaPath || (path.starts_with(kMediaPath) && path.size() > kMediaPath.size() &&
                                path[kMediaPath.size()] == '/');
}

bhttp::message_generator media_committed(const http::Reply& reply,
                                         const media::Committed& committed,
                                         const std::string& url) {
  const auto& inspection = committed.inspection;
  switch (inspection.fault) {
    case media::MediaFault::other_type:
      return error_response(reply, bhttp::status::unsupported_media_type,
                            "the file's content is not of the type it was sent as",
                            {{"reason", "content"}});
    case media::MediaFault::truncated:
      return error_response(reply, bhttp::status::unprocessable_entity, "the file is incomplete",
                            {{"reason", "truncated"}});
    case media::MediaFault::too_many_pixels:
      return error_response(reply, bhttp::status::unprocessable_entity,
                            "picture too large to show without stalling the screens",
                            {{"reason", "pixels"},
                             {"width", inspection.width},
                             {"height", inspection.height},
                             {"maxPixels", media::kMaxImagePixels}});
    case media::MediaFault::none:
      break;
  }
  if (committed.error) {
    std::cerr << "tavelunelive-server: cannot store " << url << ": " << committed.error.message()
              << std::endl;
    return error_response(reply, http::write_failure_status(committed.error.value()),
                          "cannot store the file: " + committed.error.message());
  }
  return http::json_response(reply, bhttp::status::ok, json::object{{"url", url}});
}

bool shown_in(const std::optional<std::string>& state, std::string_view name) {
  // Stored names are random: one found anywhere in the state is this file's address.
  return state && state->find(name) != std::string::npos;
}

bhttp::message_generator handle_media(const bhttp::request_header<>& request, std::string_view path,
                                      const http::Reply& reply, const media::MediaStore* media,
                                      relay::Room& room) {
  if (path == kMediaPath || request.method() != bhttp::verb::delete_)
    return error_response(reply, bhttp::status::method_not_allowed,
                          path == kMediaPath ? "use POST" : "use DELETE");
  if (!media)
    return error_response(reply, bhttp::status::service_unavailable,
                          "no media folder (--data) configured");
  const auto name = path.substr(kMediaPath.size() + 1);
  if (!media->find(name)) return error_response(reply, bhttp::status::not_found, "no such file");
  if (shown_in(room.state_json(), name))
    return error_response(reply, bhttp::status::conflict, "the file is on air",
                          {{"reason", "onAir"}});
  std::error_code ec;
  if (!media->remove(name, ec)) {
    if (!ec) return error_response(reply, bhttp::status::not_found, "no such file");
    return error_response(reply, bhttp::status::internal_server_error,
                          "cannot delete the file: " + ec.message());
  }
  bhttp::response<bhttp::empty_body> res{bhttp::status::no_content, reply.version};
  http::finish(res, reply);
  return res;
}

}  // namespace tavelune::api
