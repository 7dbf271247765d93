// Where cloud rooms are kept: one small interface, so that a store shared by several instances can
// replace the single-file one without touching the service. Every method is one transaction and
// may be called from any thread.
#pragma once

#include "cloud/keys.hpp"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tavelune::cloud {

struct RoomRecord {
  std::string id;
  std::string name;
  KeyDigest control_digest{};
  std::uint64_t gen = 0;
  KeyDigest remote_digest{};  // of the derived keys of `gen`
  KeyDigest view_digest{};
  std::int64_t created_at = 0;  // ms since the epoch
  std::int64_t used_at = 0;
  std::optional<std::string> state;  // the kept LiveState's JSON text
  std::uint64_t stored_bytes = 0;  // every file of the room (media, backups), counted in its quota
};

// A file stored for a room, counted in its quota.
struct StoredFile {
  std::string name;
  std::uint64_t bytes = 0;
};

// What a stored file must fit in: its room's quota and what the whole service may hold.
struct Quota {
  std::uint64_t room_bytes = UINT64_MAX;
  std::uint64_t service_bytes = UINT64_MAX;
};

enum class FilePut { stored, room_full, service_full, no_room };

// A store that cannot be reached for now (a database restarting). The store reports the outage
// once itself; callers fail the request without logging it again.
class StoreUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class RoomStore {
 public:
  virtual ~RoomStore() = default;

  // False when the id is taken.
  virtual bool create(const RoomRecord& record) = 0;
  virtual std::optional<RoomRecord> find(std::string_view id) = 0;
  virtual bool exists(std::string_view id) = 0;
  // False when there is no such room.
  virtual bool rename(std::string_view id, std::string_view name) = 0;
  // Moves the room from generation `from_gen` to the next one with these key digests. False when
  // the room is gone or no longer at `from_gen` (another rotation came first).
  virtual bool rotate(std::string_view id, std::uint64_t from_gen, const KeyDigest& remote,
                      const KeyDigest& view) = 0;

  struct Activity {
    std::string id;
    std::int64_t used_at = 0;
    std::optional<std::string> state;  // nothing: the stored state stays as it is
    // The state's updatedAt. A store shared by instances keeps the state of the greatest stamp.
    std::int64_t stamp = 0;
  };
  // Rooms that are gone are skipped.
  virtual void save_activity(const std::vector<Activity>& rooms) = 0;

  // Records `file` (replacing a file of the same name) unless the room's total or the service's
  // would then pass its quota.
  virtual FilePut put_file(std::string_view id, const StoredFile& file, const Quota& quota,
                           std::int64_t now) = 0;
  // Forgets a file of the room; false when it had none of that name.
  virtual bool remove_file(std::string_view id, std::string_view name) = 0;
  // What every room's files take together.
  virtual std::uint64_t total_stored_bytes() = 0;

  // Counts a room creation by `client` at `now` unless it already made `limit` in the `window_ms`
  // before (a creation that old no longer counts); whether it may go ahead. Kept in the store so
  // that every instance sharing it counts against the same limit, across restarts.
  virtual bool count_creation(std::string_view client, std::int64_t now, int limit,
                              std::int64_t window_ms) = 0;
  // Gives back the count made at `at`, for a creation that failed on our side.
  virtual void uncount_creation(std::string_view client, std::int64_t at) = 0;

  // Whether other instances may read what this one writes (a page moving to another instance
  // finds the room's kept state here).
  virtual bool shared_by_instances() const { return false; }
  // Whether this instance may run the expiry sweep now: one at a time among the instances sharing
  // the store (a store of one instance always agrees). end_sweep() gives the turn back.
  virtual bool begin_sweep() { return true; }
  virtual void end_sweep() {}
  // Rooms last used before `cutoff`, oldest first, at most `limit`.
  virtual std::vector<std::string> unused_since(std::int64_t cutoff, std::size_t limit) = 0;
  // Deletes the room and its file records if it is still unused since `cutoff`.
  virtual bool remove_if_unused(std::string_view id, std::int64_t cutoff) = 0;
};

}  // namespace tavelune::cloud
