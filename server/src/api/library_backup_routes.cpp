#include "api/library_backup_routes.hpp"

#include "http/file_response.hpp"

#include <boost/json.hpp>

namespace tavelune::api {

namespace json = boost::json;
using http::error_response;
using http::json_response;

namespace {

// A snapshot is a copy of someone's library: never kept by a cache on the way.
constexpr std::string_view kSnapshotCache = "no-store";

json::object entry_json(const backup::LibraryBackupEntry& entry) {
  return json::object{{"id", entry.id}, {"savedAt", entry.saved_at_ms}, {"bytes", entry.bytes}};
}

}  // namespace

bool is_library_backup_path(std::string_view path) {
  if (!path.starts_with(kLibraryBackupPath)) return false;
  const auto rest = path.substr(kLibraryBackupPath.size());
  return rest.empty() || rest.starts_with('/');
}

bhttp::message_generator handle_library_backup(const bhttp::request_header<>& request,
                                               std::string_view path, const http::Reply& reply,
                                               const backup::LibraryBackups* backups) {
  const auto method = request.method();
  const auto rest = path.substr(kLibraryBackupPath.size());
  const bool read = method == bhttp::verb::get || method == bhttp::verb::head;
  // A PUT's body is streamed by the HTTP session and never reaches this point.
  if (!read)
    return error_response(reply, bhttp::status::method_not_allowed,
                          rest.empty() ? "use GET or PUT" : "use GET");
  if (!backups)
    return error_response(reply, bhttp::status::service_unavailable,
                          "no data folder (--data) configured");
  if (rest.empty() || rest == "/") {
    json::array list;
    for (const auto& entry : backups->list()) list.push_back(entry_json(entry));
    return json_response(reply, bhttp::status::ok, json::object{{"backups", std::move(list)}});
  }
  const auto file = backups->find(rest.substr(1));
  if (!file) return error_response(reply, bhttp::status::not_found, "no such backup");
  return http::file_response(request, reply, *file, {kSnapshotCache, false});
}

bhttp::message_generator library_backup_stored(
    const http::Reply& reply,
    const std::variant<backup::LibraryBackupEntry, backup::RefusedBackup>& outcome) {
  if (const auto* entry = std::get_if<backup::LibraryBackupEntry>(&outcome))
    return json_response(reply, bhttp::status::created, entry_json(*entry));
  switch (std::get<backup::RefusedBackup>(outcome)) {
    case backup::RefusedBackup::not_a_library_backup:
      return error_response(reply, bhttp::status::bad_request,
                            "not a library backup (a JSON object with format \"" +
                                std::string(backup::kLibraryBackupFormat) + "\")");
    case backup::RefusedBackup::storage_failed:
      break;
  }
  return error_response(reply, bhttp::status::internal_server_error, "cannot store the backup");
}

}  // namespace tavelune::api
