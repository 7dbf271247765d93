#include "server/pages.hpp"

#include "cloud/entry_document.hpp"
#include "common/path_safety.hpp"
#include "http/file_response.hpp"

#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

namespace tavelune::server {

namespace {

constexpr std::string_view kHashedAssetsCache = "public, max-age=31536000, immutable";
constexpr std::string_view kRevalidateCache = "no-cache";
// Stored media never change under a name (names are made fresh for every upload).
constexpr std::string_view kMediaCache = "public, max-age=31536000, immutable";
// What a browser shows when the relay runs without its web client (the folder went missing): the
// screens already open keep working through /ws.
constexpr std::string_view kPagesUnavailableText =
    "TaveluneLive : pages indisponibles, le dossier du client web est introuvable sur ce "
    "serveur.\n";

// A page address of the client (/remote, /output/main ...) rather than a missing file.
bool looks_like_page(std::string_view path) {
  if (path.starts_with("/assets/")) return false;
  const auto last = path.substr(path.rfind('/') + 1);
  return last.find('.') == std::string_view::npos;
}

bhttp::message_generator entry_document(const bhttp::request_header<>& request,
                                        const http::Reply& reply,
                                        const std::filesystem::path& root) {
  const auto resolved = common::resolve_under(root, "/index.html");
  std::ifstream in;
  if (resolved.verdict == common::PathVerdict::ok) in.open(resolved.file, std::ios::binary);
  if (!in) return http::text_response(reply, bhttp::status::not_found, "Not found\n");
  std::ostringstream content;
  content << in.rdbuf();
  std::string body = cloud::with_cloud_marker(content.str());
  const std::string etag = "\"cloud-" + std::to_string(std::hash<std::string>{}(body)) + "\"";
  const auto status = request[bhttp::field::if_none_match] == etag ? bhttp::status::not_modified
                                                                   : bhttp::status::ok;
  bhttp::response<bhttp::string_body> res{status, reply.version};
  res.set(bhttp::field::content_type, "text/html; charset=utf-8");
  res.set(bhttp::field::cache_control, "no-cache");
  res.set(bhttp::field::etag, etag);
  http::finish(res, reply);
  if (status == bhttp::status::ok) {
    res.content_length(body.size());
    if (!reply.head) res.body() = std::move(body);
  }
  return res;
}

}  // namespace

bhttp::message_generator answer_file(const bhttp::request_header<>& request, std::string_view path,
                                     const http::Reply& reply, const ServerContext& context) {
  if (context.static_missing)
    return http::text_response(reply, bhttp::status::service_unavailable, kPagesUnavailableText);
  if (!context.static_root)
    return http::text_response(reply, bhttp::status::not_found, "Not found\n");
  const auto& root = *context.static_root;
  // The cloud serves its own entry document (with its marker) for every page, for "/index.html"
  // itself (which the offline worker caches and answers every page with) and under /r/<id>/.
  if (context.cloud && (path == "/" || path == "/index.html" || path.starts_with("/r/")))
    return entry_document(request, reply, root);
  const auto index = [&] {
    if (context.cloud) return entry_document(request, reply, root);
    const auto resolved = common::resolve_under(root, "/index.html");
    if (resolved.verdict != common::PathVerdict::ok)
      return http::text_response(reply, bhttp::status::not_found, "Not found\n");
    return http::file_response(request, reply, resolved.file, {kRevalidateCache, false});
  };
  if (path == "/") return index();

  const auto resolved = common::resolve_under(root, path);
  switch (resolved.verdict) {
    case common::PathVerdict::ok: {
      const bool hashed = path.starts_with("/assets/");
      return http::file_response(request, reply, resolved.file,
                                 {hashed ? kHashedAssetsCache : kRevalidateCache, false});
    }
    case common::PathVerdict::bad_request:
      return http::text_response(reply, bhttp::status::bad_request, "Bad request\n");
    case common::PathVerdict::not_found:
      break;
  }
  if (looks_like_page(path)) return index();
  return http::text_response(reply, bhttp::status::not_found, "Not found\n");
}

bhttp::message_generator answer_media(const bhttp::request_header<>& request, std::string_view path,
                                      const http::Reply& reply, const ServerContext& context) {
  const auto name = path.substr(std::string_view("/media/").size());
  if (context.cloud) {
    // "/media/<room id>/<name>"
    const auto slash = name.find('/');
    const auto file =
        slash == std::string_view::npos
            ? std::nullopt
            : context.cloud->files().media_file(name.substr(0, slash), name.substr(slash + 1));
    if (!file) return http::text_response(reply, bhttp::status::not_found, "Not found\n");
    return http::file_response(request, reply, *file, {kMediaCache, true});
  }
  if (!context.media || path.size() <= std::string_view("/media/").size())
    return http::text_response(reply, bhttp::status::not_found, "Not found\n");
  const auto file = context.media->find(name);
  if (!file) return http::text_response(reply, bhttp::status::not_found, "Not found\n");
  return http::file_response(request, reply, *file, {kMediaCache, true});
}

}  // namespace tavelune::server
