// A cloud room's files and their quota: its media and library snapshots under rooms/<id>/, counted
// together in the room's quota and in what all rooms may store (--max-storage). Uploads are
// planned before their body is read and recorded once it is complete; what comes out are
// outcomes (stored, or refused and why), which cloud_api turns into answers.
#pragma once

#include "backup/library_backups.hpp"
#include "cloud/cloud_room.hpp"
#include "cloud/room_store.hpp"
#include "media/media_store.hpp"
#include "media/media_types.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace tavelune::cloud {

inline constexpr std::uint64_t kMaxFileBytes = 95ull * 1024 * 1024;
inline constexpr std::uint64_t kRoomQuotaBytes = 500ull * 1024 * 1024;
// The room's folder for its library snapshots.
inline constexpr std::string_view kBackupsFolder = "library-backups";

// A medium kept (or refused by the media store for what it holds), and where it is served.
struct MediaStored {
  media::Committed committed;
  std::string url;
};
using BackupStored = std::variant<backup::LibraryBackupEntry, backup::RefusedBackup>;
// What a complete upload came to; a Refusal when the quota had no room left for it after all.
using UploadOutcome = std::variant<MediaStored, BackupStored, Refusal>;

// Where an upload's body goes, how much of it may come, and what becomes of it once complete.
struct PlannedUpload {
  std::filesystem::path temp_path;
  std::uint64_t max_bytes = 0;
  Refusal past_limit;  // what a body that runs past max_bytes is told
  std::function<UploadOutcome(std::uint64_t bytes)> commit;
  std::function<void()> abandon;
};
using UploadPlan = std::variant<PlannedUpload, Refusal>;

class RoomFiles {
 public:
  using Clock = std::function<std::int64_t()>;  // ms since the epoch

  // `rooms_dir` holds one folder per room; `store` counts what each holds.
  RoomFiles(RoomStore& store, std::filesystem::path rooms_dir, Clock clock);

  std::filesystem::path folder(std::string_view id) const;

  // An upload to a room whose key was checked, refused before its body is read when a declared
  // length passes the file or room limit, or the service's.
  UploadPlan plan_media(const CloudRoomPtr& room, const media::MediaType& type,
                        std::optional<std::uint64_t> content_length);
  UploadPlan plan_backup(const CloudRoomPtr& room, std::optional<std::uint64_t> content_length);
  // Deletes a stored medium of the room and takes it out of the room's quota: 404 for no such
  // file, 409 while the room's kept state shows it.
  std::optional<Refusal> delete_media(CloudRoom& room, std::string_view name);

  // What all rooms together may store; unlimited by default.
  void cap_storage(std::uint64_t bytes) { max_storage_bytes_ = bytes; }
  // What the room's files (media and snapshots) take of its quota.
  std::uint64_t stored_bytes(const CloudRoom& room);
  // The room's library snapshots (to list and read them), or none when the folder cannot be used.
  std::shared_ptr<backup::LibraryBackups> library_backups(const CloudRoom& room);
  // The stored file for "/media/<id>/<name>", or nothing.
  std::optional<std::filesystem::path> media_file(std::string_view id, std::string_view name) const;

 private:
  // The bytes an upload may take and what it is told past them, or why it may not.
  struct Allowance {
    std::uint64_t max_bytes = 0;
    Refusal past_limit;
  };
  std::variant<Allowance, Refusal> allowance(const CloudRoom& room,
                                             std::optional<std::uint64_t> content_length,
                                             std::uint64_t file_limit);
  Quota quota() const;
  std::optional<Refusal> refusal_for(FilePut put) const;

  RoomStore& store_;
  const std::filesystem::path rooms_dir_;
  const Clock clock_;
  std::uint64_t max_storage_bytes_ = UINT64_MAX;
};

}  // namespace tavelune::cloud
