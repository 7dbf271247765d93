// The library snapshots under /api/library-backup: PUT stores one (its body is streamed to a file
// by the HTTP session, then answered here), GET lists them newest first, GET /<id> returns one.
// The handlers take the snapshot folder to use, so a hosted room can pass its own.
#pragma once

#include "backup/library_backups.hpp"
#include "http/responses.hpp"

#include <boost/beast/http.hpp>

#include <string_view>
#include <variant>

namespace tavelune::api {

namespace bhttp = boost::beast::http;

inline constexpr std::string_view kLibraryBackupPath = "/api/library-backup";

// "/api/library-backup" itself, or one snapshot under it.
bool is_library_backup_path(std::string_view path);

// Everything but the PUT's body: listing, reading, and the methods refused. `backups` is null
// without a data folder.
bhttp::message_generator handle_library_backup(const bhttp::request_header<>& request,
                                               std::string_view path, const http::Reply& reply,
                                               const backup::LibraryBackups* backups);

// The answer once a PUT's body was stored or refused.
bhttp::message_generator library_backup_stored(
    const http::Reply& reply,
    const std::variant<backup::LibraryBackupEntry, backup::RefusedBackup>& outcome);

}  // namespace tavelune::api
