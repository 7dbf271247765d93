// RoomStore in one SQLite file: write-ahead log (readers never wait for the writer), every change
// in a transaction, the schema numbered in `user_version` and brought up to date by the migration
// steps when the file is opened.
#pragma once

#include "cloud/room_store.hpp"

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

struct sqlite3;

namespace tavelune::cloud {

// The schema version this build writes; a file of a later version is refused.
int sqlite_schema_version();

class SqliteRoomStore final : public RoomStore {
 public:
  // Opens (creating it if needed) and migrates the file; nothing, with `error` set, on failure.
  static std::unique_ptr<SqliteRoomStore> open(const std::filesystem::path& file,
                                               std::string& error);
  ~SqliteRoomStore() override;

  bool create(const RoomRecord& record) override;
  std::optional<RoomRecord> find(std::string_view id) override;
  bool exists(std::string_view id) override;
  bool rename(std::string_view id, std::string_view name) override;
  bool rotate(std::string_view id, std::uint64_t from_gen, const KeyDigest& remote,
              const KeyDigest& view) override;
  void save_activity(const std::vector<Activity>& rooms) override;
  FilePut put_file(std::string_view id, const StoredFile& file, const Quota& quota,
                   std::int64_t now) override;
  bool remove_file(std::string_view id, std::string_view name) override;
  std::uint64_t total_stored_bytes() override;
  bool count_creation(std::string_view client, std::int64_t now, int limit,
                      std::int64_t window_ms) override;
  void uncount_creation(std::string_view client, std::int64_t at) override;
  std::vector<std::string> unused_since(std::int64_t cutoff, std::size_t limit) override;
  bool remove_if_unused(std::string_view id, std::int64_t cutoff) override;

  // "wal" once open; for tests.
  std::string journal_mode();

 private:
  explicit SqliteRoomStore(sqlite3* db) : db_(db) {}

  std::mutex mutex_;  // one connection, used by one thread at a time
  sqlite3* db_;
};

}  // namespace tavelune::cloud
