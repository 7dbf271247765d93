/*
 * Turns HTTP requests about cloud rooms into calls on CloudService, and what it returns back into
 * HTTP answers. handle_cloud_api takes requests whose body is already read and passes them to
 * create or room_route; room_route settles path and method, opens the room with the bearer key and
 * the right the route needs, and then acts. Uploads go through is_room_upload and plan_room_upload
 * instead, which say where the body is streamed and what runs at its end. answer_cloud_later takes
 * the one command whose answer comes later and returns false for the rest. A Refusal from the
 * service becomes an error answer with its status and message.
 */
#include "cloud/cloud_api.hpp"

#include "api/api_routes.hpp"
#include "api/control_requests.hpp"
#include "api/library_backup_routes.hpp"
#include "api/media_routes.hpp"
#include "api/now_routes.hpp"

#include <boost/beast/core/string.hpp>
#include <boost/json.hpp>

#include <iostream>

namespace tavelune::cloud {

namespace json = boost::json;
using http::error_response;
using http::json_response;

namespace {

constexpr std::string_view kRoomPrefix = "/api/r/";

bhttp::message_generator refused(const http::Reply& reply, const Refusal& refusal) {
  return error_response(reply, refusal.status, refusal.message);
}

// The text field `name` of a JSON object body, or nothing.
std::optional<std::string> name_field(std::string_view body) {
  // With an error code, malformed text is reported in ec instead of thrown, so the caller answers
  // 400 rather than the storage error that handle_cloud_api makes of an exception.
  boost::system::error_code ec;
  const auto parsed = json::parse(body, ec);
  if (ec || !parsed.is_object()) return std::nullopt;
  const auto* name = parsed.as_object().if_contains("name");
  if (!name || !name->is_string()) return std::nullopt;
  return std::string(name->get_string());
}

bool is_read(bhttp::verb method) {
  return method == bhttp::verb::get || method == bhttp::verb::head;
}

// The answer carries the name as the service cleaned it, and the three keys in full. The record
// that create_room stores holds just their digests, so the control key cannot be read back from it
// later.
bhttp::message_generator create(const bhttp::request<bhttp::string_body>& request,
                                const http::Reply& reply, const std::string& client,
                                CloudService& cloud) {
  if (request.method() != bhttp::verb::post)
    return error_response(reply, bhttp::status::method_not_allowed, "use POST");
  const auto name = name_field(request.body());
  if (!name) return error_response(reply, bhttp::status::bad_request, "expected {\"name\": text}");
  auto created = cloud.create_room(*name, client);
  if (const auto* refusal = std::get_if<Refusal>(&created)) {
    // This refusal is built by hand because it carries a Retry-After header, 3600 seconds being
    // one hour; the other refusals take the common way.
    if (refusal->status != bhttp::status::too_many_requests) return refused(reply, *refusal);
    bhttp::response<bhttp::string_body> res{refusal->status, reply.version};
    res.set(bhttp::field::content_type, "application/json");
    res.set(bhttp::field::retry_after, "3600");
    http::finish(res, reply);
    res.body() = json::serialize(json::object{{"error", refusal->message}});
    // Must follow the assignment of the body, since it works out the content length from it.
    res.prepare_payload();
    return res;
  }
  const auto& room = std::get<CloudService::Created>(created);
  return json_response(reply, bhttp::status::ok,
                       json::object{{"id", room.id},
                                    {"name", room.name},
                                    {"keys", json::object{{"control", room.control_key},
                                                          {"remote", room.remote_key},
                                                          {"view", room.view_key}}}});
}

// What each room route needs, and whether it reads or writes.
struct RouteNeed {
  Right right;
  // True for routes that take POST, false for those that take GET or HEAD.
  bool post;
};

// Nothing here means the path may still be a control request, which room_route recognises by
// itself. `rest` has lost its "/api/r/<id>", so "/api" is put back in front for is_now_path.
std::optional<RouteNeed> need_of(std::string_view rest) {
  if (rest == "/info") return RouteNeed{Right::control, false};
  if (rest == "/rename" || rest == "/rotate") return RouteNeed{Right::control, true};
  if (rest == "/state" || api::is_now_path("/api" + std::string(rest)))
    return RouteNeed{Right::view, false};
  return std::nullopt;
}

// Path and method are settled before the room is opened, so an unknown route or a wrong method is
// answered without a look in the store.
bhttp::message_generator room_route(const bhttp::request<bhttp::string_body>& request,
                                    const RoomPath& target, const http::Reply& reply,
                                    CloudService& cloud) {
  // A missing or malformed header gives nothing here; open_room turns that into a 401, once it has
  // found that the room exists.
  const auto key = bearer_key(request[bhttp::field::authorization]);
  // The room's library snapshots, as the local relay lists and serves its own.
  const std::string local_path = "/api" + std::string(target.rest);
  if (api::is_library_backup_path(local_path)) {
    if (!is_read(request.method()))
      return error_response(reply, bhttp::status::method_not_allowed, "use GET");
    auto opened = cloud.open_room(target.id, key, Right::control);
    if (const auto* refusal = std::get_if<Refusal>(&opened)) return refused(reply, *refusal);
    // The local variable keeps the backups alive while the handler works with the bare pointer.
    const auto backups = cloud.files().library_backups(*std::get<CloudRoomPtr>(opened));
    return api::handle_library_backup(request, local_path, reply, backups.get());
  }
  // A stored medium, deleted with the control key (its bytes leave the room's quota).
  if (constexpr std::string_view kMedia = "/media/"; target.rest.starts_with(kMedia)) {
    if (request.method() != bhttp::verb::delete_)
      return error_response(reply, bhttp::status::method_not_allowed, "use DELETE");
    auto opened = cloud.open_room(target.id, key, Right::control);
    if (const auto* refusal = std::get_if<Refusal>(&opened)) return refused(reply, *refusal);
    // A value is a refusal; nothing means the medium was deleted, answered with 204 and no body.
    // For "/media/abc" the name passed on is "abc".
    if (const auto refusal = cloud.files().delete_media(*std::get<CloudRoomPtr>(opened),
                                                        target.rest.substr(kMedia.size())))
      return refused(reply, *refusal);
    bhttp::response<bhttp::empty_body> res{bhttp::status::no_content, reply.version};
    http::finish(res, reply);
    return res;
  }
  // The control requests of external tools, with the vocabulary of the local relay.
  const auto control = api::parse_control_request(local_path, request.body());
  const auto need = need_of(target.rest);
  // Not found only when neither vocabulary knows the path. A control path with an unusable body
  // goes on, so its sender has to show a key before control_answer deals with it.
  if (control.verdict == api::ControlRequest::Verdict::not_a_control_path && !need)
    return error_response(reply, bhttp::status::not_found, "no such API route");

  // Without an entry in need_of this is a control request: the command right, which the remote key
  // also grants, and POST.
  const Right right = need ? need->right : Right::command;
  const bool post = need ? need->post : true;
  if (post && request.method() != bhttp::verb::post)
    return error_response(reply, bhttp::status::method_not_allowed, "use POST");
  if (!post && !is_read(request.method()))
    return error_response(reply, bhttp::status::method_not_allowed, "use GET");

  auto opened = cloud.open_room(target.id, key, right);
  if (const auto* refusal = std::get_if<Refusal>(&opened)) return refused(reply, *refusal);
  // `opened` holds the shared pointer until the function returns, which keeps this reference
  // valid.
  CloudRoom& room = *std::get<CloudRoomPtr>(opened);

  if (!need) return api::control_answer(request, control, reply, *room.room());
  if (target.rest == "/state") return api::state_answer(reply, *room.room());
  if (api::is_now_path(local_path))
    return api::handle_now(request.method(), local_path, reply, *room.feed());
  if (target.rest == "/info")
    return json_response(reply, bhttp::status::ok,
                         json::object{{"name", room.name()},
                                      {"gen", room.gen()},
                                      {"storedBytes", cloud.files().stored_bytes(room)},
                                      {"quotaBytes", kRoomQuotaBytes}});
  if (target.rest == "/rename") {
    const auto name = name_field(request.body());
    if (!name)
      return error_response(reply, bhttp::status::bad_request, "expected {\"name\": text}");
    // The service cleans the name, so the answer gives what was stored and not what was sent.
    auto renamed = cloud.rename(room, *name);
    if (const auto* refusal = std::get_if<Refusal>(&renamed)) return refused(reply, *refusal);
    return json_response(reply, bhttp::status::ok,
                         json::object{{"name", std::get<std::string>(renamed)}});
  }
  // Just "/rotate" gets this far: the branches above took the other routes of need_of. The key has
  // a value, as open_room refuses a missing one, and it is the control key, since the route needs
  // Right::control; the new keys are derived from it.
  auto rotated = cloud.rotate(room, *key);
  if (const auto* refusal = std::get_if<Refusal>(&rotated)) return refused(reply, *refusal);
  const auto& keys = std::get<CloudService::Rotated>(rotated);
  return json_response(
      reply, bhttp::status::ok,
      json::object{{"gen", keys.gen},
                   {"keys", json::object{{"remote", keys.remote_key}, {"view", keys.view_key}}}});
}

// std::get throws for an alternative that is not a Refusal, so a new kind of outcome needs its own
// branch before the last line.
bhttp::message_generator upload_answer(const http::Reply& reply, const UploadOutcome& outcome) {
  if (const auto* media = std::get_if<MediaStored>(&outcome))
    return api::media_committed(reply, media->committed, media->url);
  if (const auto* backup = std::get_if<BackupStored>(&outcome))
    return api::library_backup_stored(reply, *backup);
  return refused(reply, std::get<Refusal>(outcome));
}

// The plan's commit moves into the finish function, which then lives as long as the upload and
// turns the outcome into the HTTP answer once the byte count is known.
http::FileUpload file_upload(PlannedUpload plan) {
  return http::FileUpload{
      .temp_path = std::move(plan.temp_path),
      .max_bytes = plan.max_bytes,
      .past_limit_status = plan.past_limit.status,
      .past_limit_message = std::move(plan.past_limit.message),
      .finish = [commit = std::move(plan.commit)](
                    const http::Reply& reply,
                    std::uint64_t bytes) { return upload_answer(reply, commit(bytes)); },
      .abandon = std::move(plan.abandon)};
}

}  // namespace

// Exact matches: "/media/abc" is no upload and stays with room_route, which deletes it.
bool is_room_upload(const RoomPath& target, bhttp::verb method) {
  return (target.rest == "/media" && method == bhttp::verb::post) ||
         (target.rest == "/library-backup" && method == bhttp::verb::put);
}

// Works from the header alone, before the body is received, so a refused upload need not be read.
// It catches exceptions itself because this path does not pass through handle_cloud_api.
RoomUpload plan_room_upload(const bhttp::request_header<>& request,
                            std::optional<std::uint64_t> content_length, const RoomPath& target,
                            CloudService& cloud) {
  const auto key = bearer_key(request[bhttp::field::authorization]);
  try {
    auto plan = target.rest == "/media"
                    ? cloud.plan_media_upload(target.id, key, request[bhttp::field::content_type],
                                              content_length)
                    : cloud.plan_backup_upload(target.id, key, content_length);
    if (auto* refusal = std::get_if<Refusal>(&plan)) return std::move(*refusal);
    return file_upload(std::move(std::get<PlannedUpload>(plan)));
  } catch (const std::exception& e) {
    std::cerr << "tavelunelive-server: upload to " << target.id << ": " << e.what() << std::endl;
    return Refusal{bhttp::status::internal_server_error, "storage error"};
  }
}

// The result is a view into `authorization`, so the request must outlive it.
std::optional<std::string_view> bearer_key(std::string_view authorization) {
  constexpr std::string_view kScheme = "bearer ";
  // The `<=` also refuses a scheme with nothing after it. "BEARER  abc " passes, loses its first
  // seven characters and then the spaces on both sides, and leaves "abc".
  if (authorization.size() <= kScheme.size() ||
      !boost::beast::iequals(authorization.substr(0, kScheme.size()), kScheme))
    return std::nullopt;
  auto key = authorization.substr(kScheme.size());
  while (!key.empty() && key.front() == ' ') key.remove_prefix(1);
  while (!key.empty() && key.back() == ' ') key.remove_suffix(1);
  if (key.empty()) return std::nullopt;
  return key;
}

// "/api/r/ab12/info" gives "ab12" and "/info"; "/api/r/ab12" has no second slash and
// "/api/r//info" has an empty id, so both give nothing. The parts are views into `path`, and the
// form of the id is left to open_room.
std::optional<RoomPath> room_path(std::string_view path) {
  if (!path.starts_with(kRoomPrefix)) return std::nullopt;
  const auto after = path.substr(kRoomPrefix.size());
  const auto slash = after.find('/');
  if (slash == std::string_view::npos || slash == 0) return std::nullopt;
  return RoomPath{after.substr(0, slash), after.substr(slash)};
}

bool answer_cloud_later(const bhttp::request<bhttp::string_body>& request, std::string_view path,
                        CloudService& cloud, const api::DeferredAnswer& respond) {
  const auto target = room_path(path);
  if (!target || target->rest != "/bible/show" || request.method() != bhttp::verb::post)
    return false;
  const auto control = api::parse_control_request("/api/bible/show", request.body());
  // An unusable body is not answered here: handle_cloud_api parses the request again and gives the
  // error.
  if (control.verdict != api::ControlRequest::Verdict::command) return false;
  auto opened =
      cloud.open_room(target->id, bearer_key(request[bhttp::field::authorization]), Right::command);
  if (const auto* refusal = std::get_if<Refusal>(&opened)) {
    // The refusal goes out through `respond`, so the function must return true; false would have
    // the request answered a second time.
    respond(refusal->status, json::object{{"error", refusal->message}});
    return true;
  }
  return api::control_answer_later(request, control, *std::get<CloudRoomPtr>(opened)->room(),
                                   respond);
}

bhttp::message_generator handle_cloud_api(const bhttp::request<bhttp::string_body>& request,
                                          std::string_view path, const http::Reply& reply,
                                          const std::string& client, CloudService& cloud) {
  try {
    if (path == "/api/rooms") return create(request, reply, client, cloud);
    if (const auto target = room_path(path)) return room_route(request, *target, reply, cloud);
  } catch (const std::exception& e) {
    // A store that failed (disk full, locked file): the request fails, the server carries on.
    std::cerr << "tavelunelive-server: " << path << ": " << e.what() << std::endl;
    return error_response(reply, bhttp::status::internal_server_error, "storage error");
  }
  return error_response(reply, bhttp::status::not_found, "no such API route");
}

}  // namespace tavelune::cloud
