// RoomStore in a PostgreSQL database that several instances share. The schema is numbered in
// `tavelune_schema` and brought up to date under an advisory lock, so that instances starting
// together on an empty database migrate it once. Every change runs in a transaction. When the
// connection drops, calls fail at once with StoreUnavailable while a reconnection is attempted
// at growing intervals (at most kMaxReconnectDelay apart); the outage and its end are each
// reported once, with the address's password hidden.
#pragma once

#include "cloud/room_store.hpp"

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

struct pg_conn;

namespace tavelune::cloud {

inline constexpr std::chrono::milliseconds kFirstReconnectDelay{100};
inline constexpr std::chrono::milliseconds kMaxReconnectDelay{2000};
inline constexpr int kConnectTimeoutSeconds = 3;

// The schema version this build writes; a database of a later version is refused.
int postgres_schema_version();

class PostgresRoomStore final : public RoomStore {
 public:
  // Connects to `address` (postgresql://…) and migrates; nothing, with `error` set, on failure.
  static std::unique_ptr<PostgresRoomStore> open(const std::string& address, std::string& error);
  ~PostgresRoomStore() override;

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
  bool shared_by_instances() const override { return true; }
  bool begin_sweep() override;
  void end_sweep() override;
  std::vector<std::string> unused_since(std::int64_t cutoff, std::size_t limit) override;
  bool remove_if_unused(std::string_view id, std::int64_t cutoff) override;

  class Session;

 private:
  using Clock = std::chrono::steady_clock;
  PostgresRoomStore(std::string address, pg_conn* conn);

  // Runs `work` in one transaction on a live connection. A connection found dead is reconnected
  // once at once (the database restarted since the last call); past that, StoreUnavailable.
  void in_transaction(const std::function<void(Session&)>& work);
  void connect_or_throw();
  void lost(const std::string& why);

  std::mutex mutex_;  // one connection, used by one thread at a time
  const std::string address_;
  pg_conn* conn_;
  bool down_ = false;
  Clock::time_point down_since_{};
  Clock::time_point next_attempt_{};
  std::chrono::milliseconds delay_ = kFirstReconnectDelay;
};

}  // namespace tavelune::cloud
