/*
 * Keeps rooms, the sizes of their files and recent room creations in a SQLite database, all
 * through one connection. open() configures that connection and migrates the schema before an
 * object exists; afterwards the methods take mutex_ before they touch db_. Changes run inside a
 * Transaction that undoes itself on an early return or an exception. Changes to a single row go
 * through change_one_row, whose row count tells whether the row was there. Statements are local to
 * each call, so none is still open when the destructor closes the connection.
 */
#include "cloud/sqlite_room_store.hpp"

#include <sqlite3.h>

#include <array>
#include <cstring>
#include <stdexcept>

namespace tavelune::cloud {

namespace {

// A writer waits this long for another connection's lock (a backup tool) before failing.
constexpr int kBusyTimeoutMs = 5000;

// Migration N brings a file from version N to N + 1. Never edit a step once released: add one.
constexpr std::array<const char*, 2> kMigrations = {
    R"sql(
      CREATE TABLE rooms (
        id TEXT PRIMARY KEY NOT NULL,
        name TEXT NOT NULL,
        control_digest BLOB NOT NULL,
        gen INTEGER NOT NULL,
        remote_digest BLOB NOT NULL,
        view_digest BLOB NOT NULL,
        created_at INTEGER NOT NULL,
        used_at INTEGER NOT NULL,
        state TEXT
      ) WITHOUT ROWID;
      CREATE INDEX rooms_by_use ON rooms (used_at);
      CREATE TABLE files (
        room_id TEXT NOT NULL REFERENCES rooms (id) ON DELETE CASCADE,
        name TEXT NOT NULL,
        bytes INTEGER NOT NULL,
        created_at INTEGER NOT NULL,
        PRIMARY KEY (room_id, name)
      ) WITHOUT ROWID;
    )sql",
    R"sql(
      CREATE TABLE creations (client TEXT NOT NULL, at INTEGER NOT NULL);
      CREATE INDEX creations_by_client ON creations (client, at);
      CREATE INDEX creations_by_time ON creations (at);
    )sql",
};

class Failure : public std::runtime_error {
 public:
  // sqlite3_errmsg describes the latest call on the connection, so build this right after the call
  // that failed, before another one replaces the message.
  Failure(sqlite3* db, const char* what)
      : std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db)) {}
};

// Accepts several statements in one text, which the migration steps rely on. SQLite allocates the
// error message, so it is copied and freed before the throw.
void exec(sqlite3* db, const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    std::string text = message ? message : "unknown error";
    sqlite3_free(message);
    throw std::runtime_error(text + " in: " + std::string(sql).substr(0, 60));
  }
}

// One prepared statement, finalised with the object.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    // A failed prepare leaves stmt_ null, so nothing leaks although the destructor does not run
    // after this throw.
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) throw Failure(db, sql);
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Parameters count from 1, while the result columns read below count from 0. SQLITE_TRANSIENT
  // makes SQLite copy the bytes, so the view need not outlive this call.
  Statement& bind(int index, std::string_view text) {
    check(sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                            SQLITE_TRANSIENT));
    return *this;
  }
  Statement& bind(int index, std::int64_t value) {
    check(sqlite3_bind_int64(stmt_, index, value));
    return *this;
  }
  Statement& bind(int index, const KeyDigest& digest) {
    check(sqlite3_bind_blob(stmt_, index, digest.data(), static_cast<int>(digest.size()),
                            SQLITE_TRANSIENT));
    return *this;
  }
  Statement& bind_null(int index) {
    check(sqlite3_bind_null(stmt_, index));
    return *this;
  }

  // True while there is a row to read.
  bool step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw Failure(db_, "step");
  }
  // Runs a statement that returns no rows and readies it for new values; returns the rows it
  // changed.
  int run() {
    while (step()) {
    }
    // Counts only rows the statement itself changed, not those removed by ON DELETE CASCADE.
    const int changed = sqlite3_changes(db_);
    // SQLite refuses new bindings on a statement that has been stepped and not reset. Clearing
    // them as well keeps one row's values from leaking into the next when save_activity reuses a
    // statement.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    return changed;
  }

  // Ends a query read part-way, so that its transaction can commit.
  void finish() { sqlite3_reset(stmt_); }

  std::int64_t integer(int column) const { return sqlite3_column_int64(stmt_, column); }
  // NULL comes back as an empty string, so a caller that must tell them apart asks is_null first.
  // The text is fetched before its length because fetching may convert the value and change its
  // size.
  std::string text(int column) const {
    const auto* data = sqlite3_column_text(stmt_, column);
    return data ? std::string(reinterpret_cast<const char*>(data),
                              static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
                : std::string();
  }
  bool is_null(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
  KeyDigest digest(int column) const {
    KeyDigest out{};
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column));
    // Copies only a blob of exactly the digest's size, so memcpy cannot read past a shorter one;
    // otherwise the result stays zero-filled.
    if (const void* data = sqlite3_column_blob(stmt_, column); data && size == out.size())
      std::memcpy(out.data(), data, out.size());
    return out;
  }

 private:
  void check(int rc) {
    if (rc != SQLITE_OK) throw Failure(db_, "bind");
  }
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

// BEGIN IMMEDIATE takes the write lock at once, so a transaction that reads then writes never
// fails half-way on a lock. Rolled back unless committed.
class Transaction {
 public:
  explicit Transaction(sqlite3* db) : db_(db) { exec(db_, "BEGIN IMMEDIATE"); }
  ~Transaction() {
    // Calls sqlite3_exec directly because exec() throws, which a destructor must not do, least of
    // all while another exception unwinds.
    if (!done_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  void commit() {
    exec(db_, "COMMIT");
    // Set only once COMMIT has succeeded: if it throws, the destructor still rolls back.
    done_ = true;
  }

 private:
  sqlite3* db_;
  bool done_ = false;
};

// One statement in a transaction of its own; whether it changed exactly one row.
template <class Bind>
bool change_one_row(sqlite3* db, const char* sql, Bind bind) {
  // Declared before the statement so that it is destroyed after it: when bind or run throws, the
  // statement is finalised first and then the rollback runs.
  Transaction transaction(db);
  Statement statement(db, sql);
  bind(statement);
  const bool changed = statement.run() == 1;
  transaction.commit();
  return changed;
}

int user_version(sqlite3* db) {
  Statement query(db, "PRAGMA user_version");
  return query.step() ? static_cast<int>(query.integer(0)) : 0;
}

// A new file reports version 0 and runs every step; a file at version 1 runs only kMigrations[1]
// and ends at 2. Each step commits together with its new version number, so an interrupted upgrade
// resumes at the step that did not finish.
void migrate(sqlite3* db) {
  const int known = sqlite_schema_version();
  int version = user_version(db);
  if (version > known)
    throw std::runtime_error("the room database has schema version " + std::to_string(version) +
                             ", newer than this server's " + std::to_string(known));
  for (; version < known; ++version) {
    Transaction transaction(db);
    exec(db, kMigrations[static_cast<std::size_t>(version)]);
    exec(db, ("PRAGMA user_version = " + std::to_string(version + 1)).c_str());
    transaction.commit();
  }
}

}  // namespace

int sqlite_schema_version() { return static_cast<int>(kMigrations.size()); }

std::unique_ptr<SqliteRoomStore> SqliteRoomStore::open(const std::filesystem::path& file,
                                                       std::string& error) {
  sqlite3* db = nullptr;
  // NOMUTEX turns off SQLite's own locking of the connection, which makes mutex_ the only thing
  // keeping threads apart.
  const int rc = sqlite3_open_v2(
      file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails; it holds the message, so it is
    // read before the close, and it must still be closed.
    error = "cannot open " + file.string() + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close(db);
    return nullptr;
  }
  try {
    // Set first, so that the switch to write-ahead logging and the migrations also wait for a
    // lock.
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    {
      Statement mode(db, "PRAGMA journal_mode = WAL");
      if (!mode.step() || mode.text(0) != "wal")
        throw std::runtime_error("write-ahead logging is not available");
    }
    // Every commit reaches the disk: a room whose keys were handed out must survive a power cut.
    exec(db, "PRAGMA synchronous = FULL");
    // Off by default in SQLite and set per connection. Without it, deleting a room would leave its
    // files rows behind, still counted in the service's total. It has no effect inside a
    // transaction, so it comes before migrate().
    exec(db, "PRAGMA foreign_keys = ON");
    migrate(db);
  } catch (const std::exception& e) {
    error = "room database " + file.string() + ": " + e.what();
    sqlite3_close(db);
    return nullptr;
  }
  // The constructor is private, so make_unique cannot reach it. From here the object owns the
  // connection.
  return std::unique_ptr<SqliteRoomStore>(new SqliteRoomStore(db));
}

SqliteRoomStore::~SqliteRoomStore() { sqlite3_close(db_); }

std::string SqliteRoomStore::journal_mode() {
  std::lock_guard lock(mutex_);
  Statement query(db_, "PRAGMA journal_mode");
  return query.step() ? query.text(0) : std::string();
}

// OR IGNORE turns a taken id into zero changed rows, hence false, instead of an exception.
// record.stored_bytes is not written, since find() sums it from the files table.
bool SqliteRoomStore::create(const RoomRecord& record) {
  std::lock_guard lock(mutex_);
  return change_one_row(
      db_,
      "INSERT OR IGNORE INTO rooms (id, name, control_digest, gen, remote_digest, view_digest, "
      "created_at, used_at, state) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
      [&](Statement& insert) {
        insert.bind(1, record.id)
            .bind(2, record.name)
            .bind(3, record.control_digest)
            .bind(4, static_cast<std::int64_t>(record.gen))
            .bind(5, record.remote_digest)
            .bind(6, record.view_digest)
            .bind(7, record.created_at)
            .bind(8, record.used_at);
        if (record.state)
          insert.bind(9, *record.state);
        else
          insert.bind_null(9);
      });
}

std::optional<RoomRecord> SqliteRoomStore::find(std::string_view id) {
  std::lock_guard lock(mutex_);
  // SUM over no rows is NULL, so COALESCE gives a room without files 0 bytes. The column numbers
  // below follow the order of this list.
  Statement query(db_,
                  "SELECT id, name, control_digest, gen, remote_digest, view_digest, created_at, "
                  "used_at, state, (SELECT COALESCE(SUM(bytes), 0) FROM files WHERE room_id = "
                  "rooms.id) FROM rooms WHERE id = ?");
  query.bind(1, id);
  if (!query.step()) return std::nullopt;
  RoomRecord record;
  record.id = query.text(0);
  record.name = query.text(1);
  record.control_digest = query.digest(2);
  record.gen = static_cast<std::uint64_t>(query.integer(3));
  record.remote_digest = query.digest(4);
  record.view_digest = query.digest(5);
  record.created_at = query.integer(6);
  record.used_at = query.integer(7);
  if (!query.is_null(8)) record.state = query.text(8);
  record.stored_bytes = static_cast<std::uint64_t>(query.integer(9));
  return record;
}

bool SqliteRoomStore::exists(std::string_view id) {
  std::lock_guard lock(mutex_);
  Statement query(db_, "SELECT 1 FROM rooms WHERE id = ?");
  query.bind(1, id);
  return query.step();
}

bool SqliteRoomStore::rename(std::string_view id, std::string_view name) {
  std::lock_guard lock(mutex_);
  return change_one_row(db_, "UPDATE rooms SET name = ? WHERE id = ?",
                        [&](Statement& update) { update.bind(1, name).bind(2, id); });
}

// The generation in the WHERE clause lets only one of two competing rotations win: if both pass 4,
// the first moves the room to 5 and the second matches no row, leaving the winner's digests in
// place.
bool SqliteRoomStore::rotate(std::string_view id, std::uint64_t from_gen, const KeyDigest& remote,
                             const KeyDigest& view) {
  std::lock_guard lock(mutex_);
  return change_one_row(db_,
                        "UPDATE rooms SET gen = gen + 1, remote_digest = ?, view_digest = ? "
                        "WHERE id = ? AND gen = ?",
                        [&](Statement& update) {
                          update.bind(1, remote).bind(2, view).bind(3, id).bind(
                              4, static_cast<std::int64_t>(from_gen));
                        });
}

// The whole batch commits or none of it does. MAX keeps a late report from moving a room back in
// time: with 2000 stored, 1500 changes nothing. The stamp is not consulted here; a given state
// simply replaces the stored one.
void SqliteRoomStore::save_activity(const std::vector<Activity>& rooms) {
  if (rooms.empty()) return;
  std::lock_guard lock(mutex_);
  Transaction transaction(db_);
  Statement with_state(db_, "UPDATE rooms SET used_at = MAX(used_at, ?), state = ? WHERE id = ?");
  Statement use_only(db_, "UPDATE rooms SET used_at = MAX(used_at, ?) WHERE id = ?");
  for (const auto& room : rooms) {
    if (room.state) {
      with_state.bind(1, room.used_at).bind(2, *room.state).bind(3, room.id).run();
    } else {
      use_only.bind(1, room.used_at).bind(2, room.id).run();
    }
  }
  transaction.commit();
}

FilePut SqliteRoomStore::put_file(std::string_view id, const StoredFile& file, const Quota& quota,
                                  std::int64_t now) {
  std::lock_guard lock(mutex_);
  Transaction transaction(db_);
  // Sums every file except the one being replaced, so an overwrite is charged only its new size.
  // With a room quota of 500, 450 in other files and a 40-byte file replaced by 50 bytes, 450 + 50
  // still fits. An aggregate without GROUP BY yields a row even when no files match, so the room
  // count can be read for an empty room too.
  Statement total(db_,
                  "SELECT (SELECT COUNT(*) FROM rooms WHERE id = ?1), "
                  "COALESCE(SUM(CASE WHEN room_id = ?1 THEN bytes END), 0), "
                  "COALESCE(SUM(bytes), 0) "
                  "FROM files WHERE NOT (room_id = ?1 AND name = ?2)");
  total.bind(1, id).bind(2, file.name);
  if (!total.step() || total.integer(0) == 0) return FilePut::no_room;
  // Compares by subtraction because others + file.bytes could wrap around. The first test keeps
  // limit - others from wrapping when the total already exceeds the limit, as after a quota is
  // lowered.
  const auto fits = [&](std::uint64_t others, std::uint64_t limit) {
    return others <= limit && file.bytes <= limit - others;
  };
  if (!fits(static_cast<std::uint64_t>(total.integer(1)), quota.room_bytes))
    return FilePut::room_full;
  if (!fits(static_cast<std::uint64_t>(total.integer(2)), quota.service_bytes))
    return FilePut::service_full;
  total.finish();
  Statement upsert(db_,
                   "INSERT INTO files (room_id, name, bytes, created_at) VALUES (?, ?, ?, ?) "
                   "ON CONFLICT (room_id, name) DO UPDATE SET bytes = excluded.bytes, "
                   "created_at = excluded.created_at");
  upsert.bind(1, id)
      .bind(2, file.name)
      .bind(3, static_cast<std::int64_t>(file.bytes))
      .bind(4, now)
      .run();
  transaction.commit();
  return FilePut::stored;
}

bool SqliteRoomStore::remove_file(std::string_view id, std::string_view name) {
  std::lock_guard lock(mutex_);
  return change_one_row(db_, "DELETE FROM files WHERE room_id = ? AND name = ?",
                        [&](Statement& remove) { remove.bind(1, id).bind(2, name); });
}

std::uint64_t SqliteRoomStore::total_stored_bytes() {
  std::lock_guard lock(mutex_);
  Statement total(db_, "SELECT COALESCE(SUM(bytes), 0) FROM files");
  return total.step() ? static_cast<std::uint64_t>(total.integer(0)) : 0;
}

// Pruning, counting and recording share one transaction, so two calls cannot both take the last
// place. With a limit of 3, a client with 2 counted creations is allowed and recorded; with 3 it
// is refused, and the refused attempt is not recorded.
bool SqliteRoomStore::count_creation(std::string_view client, std::int64_t now, int limit,
                                     std::int64_t window_ms) {
  std::lock_guard lock(mutex_);
  Transaction transaction(db_);
  Statement forget(db_, "DELETE FROM creations WHERE at <= ?");
  // Prunes the rows of all clients: at now = 10000 with a window of 3000, 7000 goes and 7001
  // stays. The count below has no time condition and depends on this, and callers need to agree on
  // one window, since a shorter one deletes rows a longer one still needs.
  forget.bind(1, now - window_ms).run();
  Statement count(db_, "SELECT COUNT(*) FROM creations WHERE client = ?");
  count.bind(1, client);
  const bool allowed = count.step() && count.integer(0) < limit;
  count.finish();
  if (allowed) {
    Statement insert(db_, "INSERT INTO creations (client, at) VALUES (?, ?)");
    insert.bind(1, client).bind(2, now).run();
  }
  // Commits after a refusal too, so that the pruning is kept.
  transaction.commit();
  return allowed;
}

// One client may have several creations in the same millisecond, so LIMIT 1 gives back just one.
// This needs the implicit rowid, so the creations table must not become WITHOUT ROWID.
void SqliteRoomStore::uncount_creation(std::string_view client, std::int64_t at) {
  std::lock_guard lock(mutex_);
  change_one_row(db_,
                 "DELETE FROM creations WHERE rowid = (SELECT rowid FROM creations WHERE client = "
                 "? AND at = ? LIMIT 1)",
                 [&](Statement& remove) { remove.bind(1, client).bind(2, at); });
}

std::vector<std::string> SqliteRoomStore::unused_since(std::int64_t cutoff, std::size_t limit) {
  std::lock_guard lock(mutex_);
  Statement query(db_, "SELECT id FROM rooms WHERE used_at < ? ORDER BY used_at LIMIT ?");
  query.bind(1, cutoff).bind(2, static_cast<std::int64_t>(limit));
  std::vector<std::string> ids;
  while (query.step()) ids.push_back(query.text(0));
  return ids;
}

// Tests the cutoff again because the room may have been used since unused_since() listed it. The
// cascade removes its file records, and as those are not counted, the result is true however many
// files it had.
bool SqliteRoomStore::remove_if_unused(std::string_view id, std::int64_t cutoff) {
  std::lock_guard lock(mutex_);
  return change_one_row(db_, "DELETE FROM rooms WHERE id = ? AND used_at < ?",
                        [&](Statement& remove) { remove.bind(1, id).bind(2, cutoff); });
}

}  // namespace tavelune::cloud
