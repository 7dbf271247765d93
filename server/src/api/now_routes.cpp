#include "api/now_routes.hpp"

#include <string>

namespace tavelune::api {

bool is_now_path(std::string_view path) {
  return path == kNowPath || path == kNowTextPath || path == kNowEventsPath;
}

bhttp::message_generator handle_now(bhttp::verb method, std::string_view path,
                                    const http::Reply& reply, feed::NowFeed& feed) {
  const bool read = method == bhttp::verb::get || method == bhttp::verb::head;
  if (!read || path == kNowEventsPath)
    return http::error_response(reply, bhttp::status::method_not_allowed, "use GET");
  const auto snapshot = feed.current();
  const bool text = path == kNowTextPath;
  bhttp::response<bhttp::string_body> res{bhttp::status::ok, reply.version};
  res.set(bhttp::field::content_type,
          text ? "text/plain; charset=utf-8" : "application/json; charset=utf-8");
  res.set(bhttp::field::cache_control, "no-store");
  http::finish(res, reply);
  const std::string& body = text ? *snapshot->text : *snapshot->json;
  res.content_length(body.size());
  if (!reply.head) res.body() = body;
  return res;
}

}  // namespace tavelune::api
