/*
 * Decides whether a room may take an upload, and records the bytes of its files in the room store.
 * plan_media() and plan_backup() check the limits through allowance(), then return a temporary
 * path, a byte limit and two callbacks, one to keep the file and one to drop it. That first check
 * reserves nothing; put_file(), called on commit, has the last word. The callbacks of a plan use
 * this object and its store, so both must outlive the plan.
 */
#include "cloud/room_files.hpp"

#include "api/media_routes.hpp"
#include "cloud/keys.hpp"
#include "common/path_safety.hpp"

#include <algorithm>
#include <iostream>

namespace tavelune::cloud {

namespace fs = std::filesystem;
using bhttp_status = boost::beast::http::status;

namespace {

// The file record that counts a room's library snapshots, all together, in its quota.
constexpr std::string_view kBackupsRecord = "library-backups";
// The figure is written out by hand and must follow kRoomQuotaBytes.
constexpr const char* kRoomFullMessage = "room storage full (500 MiB)";
constexpr const char* kServiceFullMessage = "the service's storage is full";

Refusal refusal(bhttp_status status, std::string message) {
  return Refusal{status, std::move(message)};
}

}  // namespace

RoomFiles::RoomFiles(RoomStore& store, fs::path rooms_dir, Clock clock)
    : store_(store), rooms_dir_(std::move(rooms_dir)), clock_(std::move(clock)) {}

fs::path RoomFiles::folder(std::string_view id) const { return rooms_dir_ / std::string(id); }

// Built at each call, so a changed max_storage_bytes_ applies from the next commit on.
Quota RoomFiles::quota() const { return Quota{kRoomQuotaBytes, max_storage_bytes_}; }

// No result means the file was recorded. no_room leaves the switch for the last return, which thus
// covers any other value too.
std::optional<Refusal> RoomFiles::refusal_for(FilePut put) const {
  switch (put) {
    case FilePut::stored:
      return std::nullopt;
    case FilePut::room_full:
      return refusal(bhttp_status::payload_too_large, kRoomFullMessage);
    case FilePut::service_full:
      return refusal(bhttp_status::insufficient_storage, kServiceFullMessage);
    case FilePut::no_room:
      break;
  }
  return refusal(bhttp_status::not_found, "no such room");
}

// Returns the most bytes the body may have, or a refusal that can be sent before any of it is
// read. Nothing is set aside, so two uploads may be granted the same free space.
std::variant<RoomFiles::Allowance, Refusal> RoomFiles::allowance(
    const CloudRoom& room, std::optional<std::uint64_t> content_length, std::uint64_t file_limit) {
  const auto record = store_.find(room.id());
  if (!record) return refusal(bhttp_status::not_found, "no such room");
  // The subtraction is unsigned and would wrap if more is stored than allowed: 510 used of 500
  // gives 0.
  const auto left_of = [](std::uint64_t used, std::uint64_t limit) {
    return used >= limit ? 0 : limit - used;
  };
  const std::uint64_t room_left = left_of(record->stored_bytes, kRoomQuotaBytes);
  // UINT64_MAX means no limit for the service, and the total of all rooms is then not asked for.
  const std::uint64_t service_left = max_storage_bytes_ == UINT64_MAX
                                         ? UINT64_MAX
                                         : left_of(store_.total_stored_bytes(), max_storage_bytes_);
  // The order decides which refusal is given when several limits are passed: the file's, then the
  // room's, then the service's.
  if (content_length && *content_length > file_limit)
    return refusal(bhttp_status::payload_too_large, "file too large");
  if (room_left == 0 || (content_length && *content_length > room_left))
    return *refusal_for(FilePut::room_full);
  if (service_left == 0 || (content_length && *content_length > service_left))
    return *refusal_for(FilePut::service_full);
  // A body of unknown length is cut at the tightest limit, and told which it met.
  const std::uint64_t max_bytes = std::min({file_limit, room_left, service_left});
  // With a file limit of 100 MiB, 30 left in the room and 80 in the service, the body is cut at 30
  // and refused as room full. On a tie the file limit is named before the room's, and the room's
  // before the service's.
  const Refusal past_limit = max_bytes == file_limit
                                 ? refusal(bhttp_status::payload_too_large, "file too large")
                             : max_bytes == room_left ? *refusal_for(FilePut::room_full)
                                                      : *refusal_for(FilePut::service_full);
  return Allowance{max_bytes, past_limit};
}

// The callbacks run after this call has returned, so they hold copies of the store and the upload,
// and commit also keeps the room alive through its shared pointer.
UploadPlan RoomFiles::plan_media(const CloudRoomPtr& room, const media::MediaType& type,
                                 std::optional<std::uint64_t> content_length) {
  auto allowed = allowance(*room, content_length, kMaxFileBytes);
  if (auto* refused = std::get_if<Refusal>(&allowed)) return *refused;
  auto [max_bytes, past_limit] = std::get<Allowance>(allowed);

  std::string error;
  auto store = media::MediaStore::open(folder(room->id()), error);
  if (!store) {
    std::cerr << "tavelunelive-server: " << error << std::endl;
    return refusal(bhttp_status::internal_server_error, "cannot store the file: " + error);
  }
  const auto upload = store->begin(type);
  PlannedUpload plan{upload.temp_path, max_bytes, past_limit, {}, [store = *store, upload] {
                       store.abandon(upload);
                     }};
  // The file is put in place first and recorded afterwards; a refusal at the second step takes it
  // away again.
  plan.commit = [this, room, store = *store, upload](std::uint64_t bytes) -> UploadOutcome {
    MediaStored stored{store.commit(upload), "/media/" + room->id() + "/" + upload.name};
    // A file that was not stored is not recorded either; the outcome itself tells the caller of
    // the failure.
    if (!stored.committed.stored()) return stored;
    std::optional<Refusal> refused;
    try {
      // Two uploads may have passed the first check together: the store's transaction decides.
      refused = refusal_for(
          store_.put_file(room->id(), StoredFile{upload.name, bytes}, quota(), clock_()));
    } catch (const std::exception& e) {
      std::cerr << "tavelunelive-server: recording " << upload.name << ": " << e.what()
                << std::endl;
      // Handled like a refusal, so the file is removed below and not left on disk without a
      // record.
      refused = refusal(bhttp_status::internal_server_error, "storage error");
    }
    if (refused) {
      std::error_code ignored;
      // By now the file has its final name, so it is removed by that name. An error here does not
      // change the answer.
      fs::remove(store.folder() / upload.name, ignored);
      return *refused;
    }
    return stored;
  };
  return plan;
}

// Unlike plan_media(), this counts first and commits afterwards, because the commit may delete
// older snapshots, which could not be brought back after a refusal.
UploadPlan RoomFiles::plan_backup(const CloudRoomPtr& room,
                                  std::optional<std::uint64_t> content_length) {
  auto allowed = allowance(*room, content_length, backup::kMaxLibraryBackupBytes);
  if (auto* refused = std::get_if<Refusal>(&allowed)) return *refused;
  auto [max_bytes, past_limit] = std::get<Allowance>(allowed);
  auto backups = library_backups(*room);
  if (!backups) return refusal(bhttp_status::internal_server_error, "cannot store the backup");
  const auto incoming = backups->begin();
  PlannedUpload plan{incoming.temp_path, max_bytes, past_limit, {}, [backups, incoming] {
                       backups->abandon(incoming);
                     }};
  plan.commit = [this, room, backups, incoming](std::uint64_t bytes) -> UploadOutcome {
    // One record stands for all snapshots of the room, so total is the size of them all and not of
    // the one arriving.
    const auto record = [&](std::uint64_t total, const Quota& limits) {
      return store_.put_file(room->id(), StoredFile{std::string(kBackupsRecord), total}, limits,
                             clock_());
    };
    // Counted before it is kept (as if no older snapshot went), so a refusal loses nothing.
    std::optional<Refusal> refused;
    try {
      // With 40 MiB kept and 10 arriving, 50 are checked against the quota, even if the commit
      // then drops an old snapshot of 10 and the folder ends at 40.
      refused = refusal_for(record(backups->total_bytes() + bytes, quota()));
    } catch (const std::exception& e) {
      std::cerr << "tavelunelive-server: recording a library backup: " << e.what() << std::endl;
      refused = refusal(bhttp_status::internal_server_error, "cannot store the backup");
    }
    if (refused) {
      backups->abandon(incoming);
      return *refused;
    }
    BackupStored outcome = backups->commit(incoming);
    // A failure here is only logged: the outcome is returned all the same, and the higher total
    // counted before the commit stays recorded.
    try {
      // What the folder holds now that the oldest snapshots made room.
      record(backups->total_bytes(), Quota{});
    } catch (const std::exception& e) {
      std::cerr << "tavelunelive-server: recording a library backup: " << e.what() << std::endl;
    }
    return outcome;
  };
  return plan;
}

// The checks run from missing file to file on air, and the record goes only after the file itself.
std::optional<Refusal> RoomFiles::delete_media(CloudRoom& room, std::string_view name) {
  std::string error;
  auto store = media::MediaStore::open(folder(room.id()), error);
  if (!store || !store->find(name)) return refusal(bhttp_status::not_found, "no such file");
  if (api::shown_in(room.room()->state_json(), name))
    return refusal(bhttp_status::conflict, "the file is on air");
  std::error_code ec;
  if (!store->remove(name, ec)) {
    // No error code means there was nothing left to remove, for instance because another request
    // deleted the file after find(), so the answer is the same as above.
    if (!ec) return refusal(bhttp_status::not_found, "no such file");
    return refusal(bhttp_status::internal_server_error, "cannot delete the file: " + ec.message());
  }
  // Gone from the disk: its bytes leave the room's quota (a record left by a failure here would
  // only count too much, never too little).
  store_.remove_file(room.id(), name);
  return std::nullopt;
}

// A room the store does not know counts as 0 bytes, not as an error.
std::uint64_t RoomFiles::stored_bytes(const CloudRoom& room) {
  const auto record = store_.find(room.id());
  return record ? record->stored_bytes : 0;
}

// Opens the folder at each call. A failure is logged here and gives null, which the caller must
// test for.
std::shared_ptr<backup::LibraryBackups> RoomFiles::library_backups(const CloudRoom& room) {
  std::string error;
  auto backups = backup::LibraryBackups::open(folder(room.id()) / kBackupsFolder, error);
  if (!backups) std::cerr << "tavelunelive-server: " << error << std::endl;
  return backups;
}

// Gives nothing when the id or name is malformed, the folder is missing or the path does not
// resolve to a file under it; the caller is not told which.
std::optional<fs::path> RoomFiles::media_file(std::string_view id, std::string_view name) const {
  if (!is_room_id(id) || !media::is_stored_name(name)) return std::nullopt;
  std::error_code ec;
  // canonical() fails on a missing folder, so a room without media ends here. It also resolves
  // symbolic links, which gives resolve_under() the real folder as its base.
  const fs::path media_folder = fs::canonical(folder(id) / "media", ec);
  if (ec) return std::nullopt;
  const auto resolved = common::resolve_under(media_folder, "/" + std::string(name));
  if (resolved.verdict != common::PathVerdict::ok) return std::nullopt;
  return resolved.file;
}

}  // namespace tavelune::cloud
