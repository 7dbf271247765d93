// Snapshots of the control room's library kept off the browser, in one folder: each arrives in a
// temporary file, is checked to be a library backup, made durable and renamed into place; only
// the newest ones are kept. One instance per folder, so a hosted room can own its own.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

namespace tavelune::backup {

namespace fs = std::filesystem;

// How many snapshots a folder keeps; a new one beyond that removes the oldest.
inline constexpr std::size_t kKeptLibraryBackups = 10;
// The largest snapshot accepted (installed Bibles make most of a library's size).
inline constexpr std::uint64_t kMaxLibraryBackupBytes = 64ull * 1024 * 1024;
// The "format" a snapshot's top-level object must carry.
inline constexpr std::string_view kLibraryBackupFormat = "tavelunelive.library";

struct LibraryBackupEntry {
  std::string id;            // "<milliseconds>-<8 hex digits>", also the file's name stem
  std::int64_t saved_at_ms;  // when the server stored it
  std::uint64_t bytes;
};

// Why a snapshot was not kept.
enum class RefusedBackup { not_a_library_backup, storage_failed };

class LibraryBackups {
 public:
  struct Incoming {
    std::string id;
    fs::path temp_path;
  };

  // Creates the folder if needed.
  static std::shared_ptr<LibraryBackups> open(const fs::path& folder, std::string& error);
  // Removes the temporary files a crash left in `folder`. With no `untouched_for`, only while no
  // snapshot is being received there (at start): one in progress looks just the same.
  static void remove_leftovers(const fs::path& folder,
                               std::chrono::seconds untouched_for = std::chrono::seconds{0});

  // Ids start with the time in milliseconds, one later than the previous id's at least, so that
  // snapshots stored within one millisecond still sort in the order they came.
  Incoming begin() const;
  // Checks the complete file, makes it durable, moves it into place and prunes the oldest.
  std::variant<LibraryBackupEntry, RefusedBackup> commit(const Incoming& incoming);
  void abandon(const Incoming& incoming) const;

  std::vector<LibraryBackupEntry> list() const;  // newest first
  std::optional<fs::path> find(std::string_view id) const;
  std::uint64_t total_bytes() const;

  const fs::path& folder() const { return folder_; }

  explicit LibraryBackups(fs::path folder) : folder_(std::move(folder)) {}

 private:
  fs::path folder_;           // canonical
  mutable std::mutex mutex_;  // one commit and prune at a time; guards last_ms_
  mutable std::int64_t last_ms_ = 0;
};

// Whether a file is one JSON object whose "format" is the library backup's (read in pieces, so a
// large snapshot is checked without being held in memory).
bool is_library_backup_file(const fs::path& file);

// Whether `id` is one the server could have made.
bool is_backup_id(std::string_view id);

}  // namespace tavelune::backup
