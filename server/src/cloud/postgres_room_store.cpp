/*
 * Keeps rooms, their files and the creation counts in PostgreSQL over a single connection. Each
 * store operation hands a piece of work to in_transaction(), which holds the mutex, makes sure the
 * connection is up, and wraps the work in BEGIN and COMMIT. That work may run a second time after
 * a reconnection, so it has to set its captured results afresh on each run. Rules that span
 * instances rest on the database itself: advisory locks, conditional updates and changed-row
 * counts. The reconnection state is shared by all operations and touched only under the mutex.
 */
#include "cloud/postgres_room_store.hpp"

#include "cloud/pg_session.hpp"
#include "cloud/store_address.hpp"

#include <libpq-fe.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <iostream>
#include <optional>
#include <stdexcept>

namespace tavelune::cloud {

namespace {

// Advisory lock keys, one per kind of work that must run on one instance at a time.
constexpr std::int64_t kMigrationLock = 0x7461'7665'0001;
constexpr std::int64_t kQuotaLock = 0x7461'7665'0002;
// Held on the connection (not the transaction) for the whole sweep; a dropped connection frees it.
constexpr std::int64_t kSweepLock = 0x7461'7665'0004;
// With a hash of the client: one client's count and check at a time, across instances.
constexpr int kCreationLockClass = 0x7476'0003;

// Migration N brings a database from version N to N + 1. Never edit a step once released: add one.
constexpr std::array<const char*, 3> kMigrations = {
    R"sql(
      CREATE TABLE rooms (
        id TEXT PRIMARY KEY,
        name TEXT NOT NULL,
        control_digest BYTEA NOT NULL,
        gen BIGINT NOT NULL,
        remote_digest BYTEA NOT NULL,
        view_digest BYTEA NOT NULL,
        created_at BIGINT NOT NULL,
        used_at BIGINT NOT NULL,
        state TEXT
      );
      CREATE INDEX rooms_by_use ON rooms (used_at);
      CREATE TABLE files (
        room_id TEXT NOT NULL REFERENCES rooms (id) ON DELETE CASCADE,
        name TEXT NOT NULL,
        bytes BIGINT NOT NULL,
        created_at BIGINT NOT NULL,
        PRIMARY KEY (room_id, name)
      );
    )sql",
    R"sql(
      CREATE TABLE creations (client TEXT NOT NULL, at BIGINT NOT NULL);
      CREATE INDEX creations_by_client ON creations (client, at);
      CREATE INDEX creations_by_time ON creations (at);
    )sql",
    R"sql(
      ALTER TABLE rooms ADD COLUMN state_stamp BIGINT;
      CREATE TABLE instances (id TEXT PRIMARY KEY, heard_at TIMESTAMPTZ NOT NULL);
      CREATE TABLE presence (
        room_id TEXT NOT NULL,
        instance TEXT NOT NULL,
        on_air BOOLEAN NOT NULL,
        clients INTEGER NOT NULL,
        PRIMARY KEY (room_id, instance)
      );
      CREATE INDEX presence_by_instance ON presence (instance);
      CREATE TABLE bus_messages (
        id BIGSERIAL PRIMARY KEY,
        body TEXT NOT NULL,
        sent_at TIMESTAMPTZ NOT NULL DEFAULT now()
      );
    )sql",
};

using pg::bytes;
using pg::ConnectionLost;
using pg::first_line;
using pg::integer;
using pg::maybe_text;
using pg::text;

}  // namespace

// Statements on the store's connection, inside the transaction in_transaction() opened.
class PostgresRoomStore::Session : public pg::Session {
 public:
  using pg::Session::Session;
};

namespace {

// Runs inside the transaction open() starts, so a failing step undoes the earlier ones and the
// version number with them.
void migrate(PostgresRoomStore::Session& session) {
  // Instances starting together wait here for the first one's migration.
  session.exec("SELECT pg_advisory_xact_lock($1)", {integer(kMigrationLock)});
  session.exec("CREATE TABLE IF NOT EXISTS tavelune_schema (version INTEGER NOT NULL)");
  const auto current = session.exec("SELECT version FROM tavelune_schema");
  // An empty version table means a new database, which starts at 0 and goes through every step.
  int version = current.rows() ? static_cast<int>(current.integer(0, 0)) : 0;
  if (!current.rows()) session.exec("INSERT INTO tavelune_schema (version) VALUES (0)");
  const int known = postgres_schema_version();
  if (version > known)
    throw std::runtime_error("the room database has schema version " + std::to_string(version) +
                             ", newer than this server's " + std::to_string(known));
  // A database at version 1 with three known steps runs kMigrations[1] and kMigrations[2], then is
  // marked as version 3.
  for (; version < known; ++version) session.exec(kMigrations[static_cast<std::size_t>(version)]);
  session.exec("UPDATE tavelune_schema SET version = $1", {integer(known)});
}

}  // namespace

// The version is the number of steps, so appending one to kMigrations raises it without another
// edit.
int postgres_schema_version() { return static_cast<int>(kMigrations.size()); }

// Takes ownership of `conn`, which the destructor closes.
PostgresRoomStore::PostgresRoomStore(std::string address, PGconn* conn)
    : address_(std::move(address)), conn_(conn) {}

PostgresRoomStore::~PostgresRoomStore() { PQfinish(conn_); }

std::unique_ptr<PostgresRoomStore> PostgresRoomStore::open(const std::string& address,
                                                           std::string& error) {
  const std::string timeout = std::to_string(kConnectTimeoutSeconds);
  const std::array<const char*, 4> keys{"dbname", "connect_timeout", "application_name", nullptr};
  const std::array<const char*, 4> values{address.c_str(), timeout.c_str(), "tavelunelive-server",
                                          nullptr};
  // The final 1 lets libpq expand "dbname" as a whole connection string, so the address can carry
  // host, user and password.
  PGconn* conn = PQconnectdbParams(keys.data(), values.data(), 1);
  const std::string shown = "room store " + redacted_address(address);
  if (!conn) {
    error = shown + ": out of memory";
    return nullptr;
  }
  // Notices ("relation already exists, skipping") are not the operator's business.
  PQsetNoticeProcessor(
      conn, [](void*, const char*) {}, nullptr);
  // libpq returns an object even when connecting fails; its message has to be copied before
  // PQfinish frees it.
  if (PQstatus(conn) != CONNECTION_OK) {
    error = shown + ": " + first_line(PQerrorMessage(conn));
    PQfinish(conn);
    return nullptr;
  }
  // From here on the store owns the connection, so a failed migration closes it through the
  // destructor.
  std::unique_ptr<PostgresRoomStore> store(new PostgresRoomStore(address, conn));
  try {
    store->in_transaction([](Session& session) { migrate(session); });
  } catch (const std::exception& e) {
    error = shown + ": " + e.what();
    return nullptr;
  }
  return store;
}

// Called with the mutex held. Only the first failure of an outage is logged and sets its start;
// each one pushes the next attempt further away, by 100, 200, 400, 800, 1600 and then 2000 ms.
void PostgresRoomStore::lost(const std::string& why) {
  const auto now = Clock::now();
  if (!down_) {
    down_ = true;
    down_since_ = now;
    std::cerr << "tavelunelive-server: room store " << redacted_address(address_)
              << " unreachable (" << why << "); retrying, loaded rooms keep working" << std::endl;
  }
  // The wait uses the current delay and only then is the delay doubled, so the first one is
  // kFirstReconnectDelay.
  next_attempt_ = now + delay_;
  delay_ = std::min(delay_ * 2, kMaxReconnectDelay);
}

void PostgresRoomStore::connect_or_throw() {
  // This is the status libpq last saw, without asking the server: a connection closed since then
  // still looks fine here and fails at the next statement, which in_transaction() handles.
  if (PQstatus(conn_) == CONNECTION_OK) return;
  // Callers fail at once during the wait instead of each blocking on a connection attempt.
  if (down_ && Clock::now() < next_attempt_)
    throw StoreUnavailable("the room store is unreachable for now");
  // Reconnects with the parameters given in open(), the connect timeout among them. Everything
  // tied to the old session, such as the sweep lock, is gone afterwards.
  PQreset(conn_);
  if (PQstatus(conn_) != CONNECTION_OK) {
    lost(first_line(PQerrorMessage(conn_)));
    throw StoreUnavailable("the room store is unreachable for now");
  }
  // A reconnection that succeeds straight away never set down_, so it passes without a message.
  if (down_) {
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - down_since_).count();
    std::cerr << "tavelunelive-server: room store reachable again after " << seconds << " s"
              << std::endl;
    down_ = false;
    delay_ = kFirstReconnectDelay;
  }
}

// The mutex is not recursive and stays held until the transaction ends, so `work` must use the
// session it is given and never call another method of the store.
void PostgresRoomStore::in_transaction(const std::function<void(Session&)>& work) {
  std::lock_guard lock(mutex_);
  // At most two rounds: a second lost connection ends in StoreUnavailable. If the reconnection
  // itself fails, connect_or_throw() throws past the handlers below.
  for (bool first_try = true;; first_try = false) {
    connect_or_throw();
    Session session(conn_);
    try {
      session.exec("BEGIN");
      work(session);
      session.exec("COMMIT");
      return;
    } catch (const ConnectionLost& e) {
      // A connection that was fine at the last call may only have outlived a database restart.
      if (first_try && !down_) continue;
      lost(e.what());
      throw StoreUnavailable("the room store is unreachable for now");
    } catch (...) {
      // A failed statement leaves the transaction open and aborted, and the next BEGIN would find
      // it so. PQexec is called directly because exec() could throw and hide the original
      // exception.
      if (PQstatus(conn_) == CONNECTION_OK) PQclear(PQexec(conn_, "ROLLBACK"));
      throw;
    }
  }
}

// False when the id is already taken: the conflict clause then inserts nothing and the changed
// count is 0, with no exception.
bool PostgresRoomStore::create(const RoomRecord& record) {
  bool created = false;
  in_transaction([&](Session& session) {
    created = session
                  .exec(
                      "INSERT INTO rooms (id, name, control_digest, gen, remote_digest, "
                      "view_digest, created_at, used_at, state) VALUES ($1, $2, $3, $4, $5, $6, "
                      "$7, $8, $9) ON CONFLICT (id) DO NOTHING",
                      {text(record.id), text(record.name), bytes(record.control_digest),
                       integer(static_cast<std::int64_t>(record.gen)), bytes(record.remote_digest),
                       bytes(record.view_digest), integer(record.created_at),
                       integer(record.used_at), maybe_text(record.state)})
                  .changed() == 1;
  });
  return created;
}

std::optional<RoomRecord> PostgresRoomStore::find(std::string_view id) {
  std::optional<RoomRecord> found;
  in_transaction([&](Session& session) {
    const auto row = session.exec(
        "SELECT id, name, control_digest, gen, remote_digest, view_digest, created_at, used_at, "
        "state, (SELECT COALESCE(SUM(bytes), 0) FROM files WHERE room_id = rooms.id) "
        "FROM rooms WHERE id = $1",
        {text(id)});
    // Clears what an interrupted first run may have left, so that a room missing on the second run
    // is reported as missing.
    found.reset();
    if (!row.rows()) return;
    RoomRecord record;
    record.id = row.text(0, 0);
    record.name = row.text(0, 1);
    record.control_digest = row.digest(0, 2);
    record.gen = static_cast<std::uint64_t>(row.integer(0, 3));
    record.remote_digest = row.digest(0, 4);
    record.view_digest = row.digest(0, 5);
    record.created_at = row.integer(0, 6);
    record.used_at = row.integer(0, 7);
    // Without this check a NULL state would read as an empty string and no longer differ from a
    // stored empty one.
    if (!row.is_null(0, 8)) record.state = row.text(0, 8);
    record.stored_bytes = static_cast<std::uint64_t>(row.integer(0, 9));
    found = std::move(record);
  });
  return found;
}

bool PostgresRoomStore::exists(std::string_view id) {
  bool found = false;
  in_transaction([&](Session& session) {
    found = session.exec("SELECT 1 FROM rooms WHERE id = $1", {text(id)}).rows() == 1;
  });
  return found;
}

// PostgreSQL counts matched rows, so giving a room the name it already has returns true; false
// means there is no such room.
bool PostgresRoomStore::rename(std::string_view id, std::string_view name) {
  bool changed = false;
  in_transaction([&](Session& session) {
    changed = session.exec("UPDATE rooms SET name = $1 WHERE id = $2", {text(name), text(id)})
                  .changed() == 1;
  });
  return changed;
}

// The generation acts as a guard against concurrent rotations. If two instances both rotate from
// generation 4, the first moves the row to 5; the second then matches nothing and gets false, and
// its digests are not stored.
bool PostgresRoomStore::rotate(std::string_view id, std::uint64_t from_gen, const KeyDigest& remote,
                               const KeyDigest& view) {
  bool changed = false;
  in_transaction([&](Session& session) {
    changed = session
                  .exec(
                      "UPDATE rooms SET gen = gen + 1, remote_digest = $1, view_digest = $2 "
                      "WHERE id = $3 AND gen = $4",
                      {bytes(remote), bytes(view), text(id),
                       integer(static_cast<std::int64_t>(from_gen))})
                  .changed() == 1;
  });
  return changed;
}

void PostgresRoomStore::save_activity(const std::vector<Activity>& rooms) {
  if (rooms.empty()) return;
  // Every instance locks the rows in the same order: two saving the same rooms (a room loaded on
  // both) in different orders would deadlock, and PostgreSQL would fail one save after a second.
  std::vector<const Activity*> ordered;
  ordered.reserve(rooms.size());
  // Sorting pointers leaves the caller's list alone and avoids copying the room states.
  for (const auto& room : rooms) ordered.push_back(&room);
  std::sort(ordered.begin(), ordered.end(),
            [](const Activity* a, const Activity* b) { return a->id < b->id; });
  // All rooms are saved in one transaction, so a failure on one of them saves none.
  in_transaction([&](Session& session) {
    for (const Activity* each : ordered) {
      const Activity& room = *each;
      // With stamp 50 stored, a save stamped 40 leaves state and stamp alone but can still advance
      // used_at; an equal stamp does replace the state. GREATEST skips NULL, so the first stamped
      // save sets the stamp.
      if (room.state) {
        // Another instance may have saved a newer state of the room meanwhile: an older stamp
        // never replaces it.
        session.exec(
            "UPDATE rooms SET used_at = GREATEST(used_at, $1), "
            "state = CASE WHEN state_stamp IS NULL OR state_stamp <= $3 THEN $2 ELSE state END, "
            "state_stamp = GREATEST(state_stamp, $3) WHERE id = $4",
            {integer(room.used_at), text(*room.state), integer(room.stamp), text(room.id)});
      } else {
        // No new state to write: the stored state and its stamp stay as they are, and used_at
        // never moves backwards.
        session.exec("UPDATE rooms SET used_at = GREATEST(used_at, $1) WHERE id = $2",
                     {integer(room.used_at), text(room.id)});
      }
    }
  });
}

FilePut PostgresRoomStore::put_file(std::string_view id, const StoredFile& file, const Quota& quota,
                                    std::int64_t now) {
  FilePut outcome = FilePut::no_room;
  in_transaction([&](Session& session) {
    // The service-wide total is shared by every instance: one check-and-record at a time.
    session.exec("SELECT pg_advisory_xact_lock($1)", {integer(kQuotaLock)});
    // Must be a separate statement after the lock, so that it sees what the previous holder
    // committed. The file being replaced is left out of both sums: with 70 bytes in other files
    // and an old copy of 20, a new copy of 30 just fits a room limit of 100.
    const auto totals = session.exec(
        "SELECT (SELECT COUNT(*) FROM rooms WHERE id = $1), "
        "COALESCE(SUM(CASE WHEN room_id = $1 THEN bytes END), 0), COALESCE(SUM(bytes), 0) "
        "FROM files WHERE NOT (room_id = $1 AND name = $2)",
        {text(id), text(file.name)});
    // Comparing with the remainder avoids overflow in a sum, and the first test keeps the unsigned
    // subtraction from wrapping when the others already exceed the limit, say 120 against 100.
    const auto fits = [&](std::uint64_t others, std::uint64_t limit) {
      return others <= limit && file.bytes <= limit - others;
    };
    // The aggregates give one row even when nothing matches, so reading row 0 holds for an unknown
    // room too. When both limits are exceeded, the room's is the one reported.
    if (totals.integer(0, 0) == 0) {
      outcome = FilePut::no_room;
    } else if (!fits(static_cast<std::uint64_t>(totals.integer(0, 1)), quota.room_bytes)) {
      outcome = FilePut::room_full;
    } else if (!fits(static_cast<std::uint64_t>(totals.integer(0, 2)), quota.service_bytes)) {
      outcome = FilePut::service_full;
    } else {
      session.exec(
          "INSERT INTO files (room_id, name, bytes, created_at) VALUES ($1, $2, $3, $4) "
          "ON CONFLICT (room_id, name) DO UPDATE SET bytes = excluded.bytes, "
          "created_at = excluded.created_at",
          {text(id), text(file.name), integer(static_cast<std::int64_t>(file.bytes)),
           integer(now)});
      outcome = FilePut::stored;
    }
  });
  return outcome;
}

// Needs no quota lock, since a deletion can only lower the totals that put_file() checks.
bool PostgresRoomStore::remove_file(std::string_view id, std::string_view name) {
  bool removed = false;
  in_transaction([&](Session& session) {
    removed =
        session.exec("DELETE FROM files WHERE room_id = $1 AND name = $2", {text(id), text(name)})
            .changed() == 1;
  });
  return removed;
}

std::uint64_t PostgresRoomStore::total_stored_bytes() {
  std::uint64_t total = 0;
  in_transaction([&](Session& session) {
    total = static_cast<std::uint64_t>(
        session.exec("SELECT COALESCE(SUM(bytes), 0) FROM files").integer(0, 0));
  });
  return total;
}

bool PostgresRoomStore::count_creation(std::string_view client, std::int64_t now, int limit,
                                       std::int64_t window_ms) {
  bool allowed = false;
  in_transaction([&](Session& session) {
    // The two-argument form has a key space of its own, apart from the single-number locks above.
    // Clients whose hashes collide merely wait for each other, as the count below goes by the full
    // text.
    session.exec("SELECT pg_advisory_xact_lock($1, hashtext($2))",
                 {integer(kCreationLockClass), text(client)});
    // Expired rows of all clients go, which keeps the table small. With now = 100000 and a window
    // of 60000, a row at 40000 is deleted and one at 40001 still counts.
    session.exec("DELETE FROM creations WHERE at <= $1", {integer(now - window_ms)});
    allowed = session.exec("SELECT COUNT(*) FROM creations WHERE client = $1", {text(client)})
                  .integer(0, 0) < limit;
    // Refused attempts are not recorded, so repeating them does not prolong the refusal.
    if (allowed)
      session.exec("INSERT INTO creations (client, at) VALUES ($1, $2)",
                   {text(client), integer(now)});
  });
  return allowed;
}

// Takes back one creation; `at` has to equal the `now` given to count_creation().
void PostgresRoomStore::uncount_creation(std::string_view client, std::int64_t at) {
  in_transaction([&](Session& session) {
    // The table has no unique key, and two creations in the same millisecond are identical rows;
    // ctid singles out one of them.
    session.exec(
        "DELETE FROM creations WHERE ctid = (SELECT ctid FROM creations WHERE client = $1 AND "
        "at = $2 LIMIT 1)",
        {text(client), integer(at)});
  });
}

// Does not wait: false means another session holds the lock. As it outlives the COMMIT, each
// successful call needs its own end_sweep().
bool PostgresRoomStore::begin_sweep() {
  bool mine = false;
  in_transaction([&](Session& session) {
    mine = session.exec("SELECT pg_try_advisory_lock($1)", {integer(kSweepLock)}).text(0, 0) == "t";
  });
  return mine;
}

// Only the session that took the lock can release it. After a reconnection the lock is already
// free and the unlock changes nothing.
void PostgresRoomStore::end_sweep() {
  in_transaction([](Session& session) {
    session.exec("SELECT pg_advisory_unlock($1)", {integer(kSweepLock)});
  });
}

// Oldest first, at most `limit` ids. They are only candidates, since a room may be used again
// before the caller acts on it.
std::vector<std::string> PostgresRoomStore::unused_since(std::int64_t cutoff, std::size_t limit) {
  std::vector<std::string> ids;
  in_transaction([&](Session& session) {
    const auto rows =
        session.exec("SELECT id FROM rooms WHERE used_at < $1 ORDER BY used_at LIMIT $2",
                     {integer(cutoff), integer(static_cast<std::int64_t>(limit))});
    // A second run must not append to the ids of an interrupted first one.
    ids.clear();
    for (int i = 0; i < rows.rows(); ++i) ids.push_back(rows.text(i, 0));
  });
  return ids;
}

// Tests the cutoff again within the DELETE, so a room used since it was listed survives and gives
// false. The room's rows in `files` go with it through the cascade.
bool PostgresRoomStore::remove_if_unused(std::string_view id, std::int64_t cutoff) {
  bool removed = false;
  in_transaction([&](Session& session) {
    removed =
        session
            .exec("DELETE FROM rooms WHERE id = $1 AND used_at < $2", {text(id), integer(cutoff)})
            .changed() == 1;
  });
  return removed;
}

}  // namespace tavelune::cloud
