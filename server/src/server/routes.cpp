#include "server/routes.hpp"

#include "api/api_routes.hpp"
#include "api/library_backup_routes.hpp"
#include "api/media_routes.hpp"
#include "api/now_routes.hpp"
#include "cloud/cloud_api.hpp"
#include "http/origin_policy.hpp"
#include "media/media_types.hpp"
#include "relay/ws_handshake.hpp"
#include "server/pages.hpp"

#include <iostream>
#include <string_view>

namespace tavelune::server {

namespace {

std::string_view path_of(std::string_view target) {
  const auto end = target.find_first_of("?#");
  return end == std::string_view::npos ? target : target.substr(0, end);
}

std::string_view query_of(std::string_view target) {
  const auto start = target.find('?');
  if (start == std::string_view::npos) return {};
  auto query = target.substr(start + 1);
  return query.substr(0, query.find('#'));
}

// The value of `name` in a query ("room=abc&x=1"), as is (room ids need no decoding).
std::string_view query_value(std::string_view query, std::string_view name) {
  while (!query.empty()) {
    const auto amp = query.find('&');
    const auto pair = query.substr(0, amp);
    if (pair.size() > name.size() && pair.starts_with(name) && pair[name.size()] == '=')
      return pair.substr(name.size() + 1);
    if (amp == std::string_view::npos) break;
    query.remove_prefix(amp + 1);
  }
  return {};
}

bool is_under(std::string_view path, std::string_view prefix) {
  // "/api" and "/api/..." are under "/api/"; "/apiary" is not.
  const auto bare = prefix.substr(0, prefix.size() - 1);
  return path == bare || path.starts_with(prefix);
}

// Requests that change something (control requests, uploads, library snapshots and whatever comes
// under /api/ with another method than a read) are the ones a foreign page must not send.
bool acts_on_relay(bhttp::verb method, std::string_view path) {
  return is_under(path, "/api/") && method != bhttp::verb::get && method != bhttp::verb::head &&
         method != bhttp::verb::options;
}

// The library snapshots are a copy of the church's whole library: reading them is judged like
// acting, where the kept live state stays open to every page.
bool reads_private(std::string_view path) { return api::is_library_backup_path(path); }

Refuse refused_upload(const Head& head, bhttp::status status, std::string message,
                      boost::json::object details = {}) {
  return Refuse{http::reply_for(head.request, true), status, std::move(message),
                std::move(details)};
}

HeadRoute media_upload(const Head& head, const ServerContext& context) {
  if (!context.media)
    return refused_upload(head, bhttp::status::service_unavailable,
                          "no media folder (--data) configured");
  if (!context.media->writable())
    return refused_upload(head, bhttp::status::service_unavailable,
                          "the media folder cannot be written");
  const auto* type = media::media_type_for(head.request[bhttp::field::content_type]);
  if (!type)
    return refused_upload(head, bhttp::status::unsupported_media_type,
                          media::accepted_types_text());
  // The session holds the context, and with it the store, for as long as it lives.
  const auto& media = *context.media;
  const auto upload = media.begin(*type);
  return http::FileUpload{.temp_path = upload.temp_path,
                          .max_bytes = context.max_upload_bytes,
                          .finish =
                              [&media, upload](const http::Reply& done, std::uint64_t) {
                                return api::media_committed(done, media.commit(upload),
                                                            "/media/" + upload.name);
                              },
                          .abandon = [&media, upload] { media.abandon(upload); }};
}

HeadRoute backup_upload(const Head& head, const ServerContext& context) {
  if (!context.library_backups)
    return refused_upload(head, bhttp::status::service_unavailable,
                          "no data folder (--data) configured");
  auto* backups = context.library_backups.get();
  const auto incoming = backups->begin();
  return http::FileUpload{.temp_path = incoming.temp_path,
                          .max_bytes = backup::kMaxLibraryBackupBytes,
                          .finish =
                              [backups, incoming](const http::Reply& done, std::uint64_t) {
                                return api::library_backup_stored(done, backups->commit(incoming));
                              },
                          .abandon = [backups, incoming] { backups->abandon(incoming); }};
}

HeadRoute room_upload(const Head& head, const cloud::RoomPath& target, cloud::CloudService& cloud) {
  auto upload = cloud::plan_room_upload(head.request, head.content_length, target, cloud);
  if (const auto* refusal = std::get_if<cloud::Refusal>(&upload))
    return refused_upload(head, refusal->status, refusal->message);
  return std::move(std::get<http::FileUpload>(upload));
}

// The upload, unless its declared length already says it cannot be stored.
HeadRoute within_limits(const Head& head, HeadRoute route) {
  const auto* upload = std::get_if<http::FileUpload>(&route);
  if (!upload) return route;
  if (head.content_length && *head.content_length > upload->max_bytes)
    return refused_upload(head, upload->past_limit_status, upload->past_limit_message,
                          {{"maxBytes", upload->max_bytes}});
  if (!head.chunked && head.content_length.value_or(0) == 0)
    return refused_upload(head, bhttp::status::bad_request, "empty file");
  return route;
}

std::optional<HeadRoute> upload_route(const Head& head, std::string_view path,
                                      const ServerContext& context) {
  const auto method = head.request.method();
  if (context.cloud) {
    if (const auto target = cloud::room_path(path);
        target && cloud::is_room_upload(*target, method))
      return within_limits(head, room_upload(head, *target, *context.cloud));
    return std::nullopt;
  }
  if (path == "/api/media" && method == bhttp::verb::post)
    return within_limits(head, media_upload(head, context));
  if (path == api::kLibraryBackupPath && method == bhttp::verb::put)
    return within_limits(head, backup_upload(head, context));
  return std::nullopt;
}

std::optional<HeadRoute> event_stream_route(const Head& head, std::string_view path,
                                            const ServerContext& context) {
  if (head.request.method() != bhttp::verb::get) return std::nullopt;
  if (!context.cloud) {
    if (path != api::kNowEventsPath || !context.now_feed) return std::nullopt;
    return EventStream{context.now_feed, {}, false, {}};
  }
  const auto target = cloud::room_path(path);
  if (!target || "/api" + std::string(target->rest) != api::kNowEventsPath) return std::nullopt;
  const auto key = cloud::bearer_key(head.request[bhttp::field::authorization]);
  try {
    auto opened = context.cloud->open_room(target->id, key, cloud::Right::view);
    if (const auto* refusal = std::get_if<cloud::Refusal>(&opened))
      return refused_upload(head, refusal->status, refusal->message);
    const auto room = std::get<cloud::CloudRoomPtr>(opened);
    return EventStream{
        room->feed(),
        // Asked again where the stream starts, after any rotation that came meanwhile.
        [weak = std::weak_ptr<cloud::CloudRoom>(room), key = std::string(*key)] {
          const auto still = weak.lock();
          return still && still->role_of(key).has_value();
        },
        room->role_of(*key) != cloud::KeyRole::control, room->room()};
  } catch (const std::exception& e) {
    std::cerr << "tavelunelive-server: " << path << ": " << e.what() << std::endl;
    return refused_upload(head, bhttp::status::internal_server_error, "storage error");
  }
}

}  // namespace

HeadRoute route_head(const Head& head, const ServerContext& context) {
  const auto& request = head.request;
  const auto path = path_of(request.target());
  const bool upgrade = path == "/ws" && relay::wants_websocket(request);
  const auto no_cors = [&] { return http::reply_for(request, false); };

  // (The cloud's rooms are guarded by their keys instead.)
  if (!context.cloud && (upgrade || acts_on_relay(request.method(), path) || reads_private(path)) &&
      !http::request_origin_allowed(request, context.origins)) {
    const bool has_origin = request.find(bhttp::field::origin) != request.end();
    const std::string who = has_origin ? "pages of " + std::string(request[bhttp::field::origin])
                                       : "requests for " + std::string(request[bhttp::field::host]);
    return Refuse{no_cors(),
                  bhttp::status::forbidden,
                  who + " may not drive this relay (see --allow-origin)",
                  {}};
  }
  if (upgrade) {
    auto answer = relay::answer_upgrade(request);
    if (const auto* refusal = std::get_if<relay::HandshakeRefusal>(&answer))
      return Refuse{no_cors(), refusal->status, std::string(refusal->reason), {}};
    return Upgrade{std::move(std::get<std::string>(answer)),
                   context.cloud ? std::string(query_value(query_of(request.target()), "room"))
                                 : std::string()};
  }
  if (auto stream = event_stream_route(head, path, context)) return std::move(*stream);
  if (auto upload = upload_route(head, path, context)) return std::move(*upload);

  if (head.content_length && *head.content_length > kMaxJsonBodyBytes)
    return refused_upload(head, bhttp::status::payload_too_large, "body too large");
  return ReadBody{};
}

bhttp::message_generator answer(const bhttp::request<bhttp::string_body>& request,
                                const ServerContext& context,
                                const boost::asio::ip::address& peer) {
  const auto path = path_of(request.target());
  const bool cross_origin = is_under(path, "/api/") || is_under(path, "/media/");
  const http::Reply reply = http::reply_for(request, cross_origin);
  const auto method = request.method();

  if (method == bhttp::verb::options) {
    // A page the relay does not trust gets no permission at all (the private-network one
    // included), so its browser never sends the request itself.
    if (cross_origin && !context.cloud && !http::request_origin_allowed(request, context.origins))
      return http::error_response(http::reply_for(request, false), bhttp::status::forbidden,
                                  "origin not allowed");
    if (cross_origin) return http::preflight_response(request, reply);
    bhttp::response<bhttp::empty_body> res{bhttp::status::no_content, reply.version};
    res.set(bhttp::field::allow, "GET, HEAD, OPTIONS");
    http::finish(res, reply);
    return res;
  }
  if (is_under(path, "/api/")) {
    if (context.cloud)
      return cloud::handle_cloud_api(request, path, reply,
                                     client_of_request(request, peer, context.trust_proxy).key,
                                     *context.cloud);
    if (api::is_media_path(path))
      return api::handle_media(request, path, reply, context.media ? &*context.media : nullptr,
                               *context.room);
    if (api::is_library_backup_path(path))
      return api::handle_library_backup(request, path, reply, context.library_backups.get());
    if (api::is_now_path(path) && context.now_feed)
      return api::handle_now(method, path, reply, *context.now_feed);
    return api::handle_api(request, path, reply, *context.room, {context.port, context.addresses});
  }
  if (method != bhttp::verb::get && method != bhttp::verb::head)
    return http::text_response(reply, bhttp::status::method_not_allowed, "Method not allowed\n");
  if (is_under(path, "/media/")) return answer_media(request, path, reply, context);
  if (path == "/ws")
    return http::text_response(reply, bhttp::status::upgrade_required, "WebSocket only\n");
  return answer_file(request, path, reply, context);
}

bool answer_later(const bhttp::request<bhttp::string_body>& request, const ServerContext& context,
                  std::function<void(bhttp::message_generator)> deliver) {
  const auto path = path_of(request.target());
  const http::Reply reply = http::reply_for(request, true);
  const api::DeferredAnswer respond = [reply, deliver = std::move(deliver)](
                                          bhttp::status status, boost::json::object body) {
    deliver(http::json_response(reply, status, body));
  };
  if (context.cloud) return cloud::answer_cloud_later(request, path, *context.cloud, respond);
  if (!context.room) return false;
  return api::control_answer_later(request, api::parse_control_request(path, request.body()),
                                   *context.room, respond);
}

common::Client client_of_request(const bhttp::request_header<>& request,
                                 const boost::asio::ip::address& peer, bool trust_proxy) {
  // A proxy that appends a line of its own (HAProxy's "option forwardfor") instead of extending the
  // client's: the lines are one list, in order, and the last entry is still our proxy's.
  std::string forwarded;
  const auto [first, last] = request.equal_range("x-forwarded-for");
  for (auto line = first; line != last; ++line) {
    if (!forwarded.empty()) forwarded += ',';
    forwarded += line->value();
  }
  return common::client_of(peer, forwarded, trust_proxy);
}

}  // namespace tavelune::server
