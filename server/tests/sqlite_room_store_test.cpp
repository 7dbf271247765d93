// The SQLite room store: records, rotations, use times and kept states across reopenings, the
// file quota, expiry, and the schema versioning.
#include "cloud/sqlite_room_store.hpp"

#include "cloud/creation_limit.hpp"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>

namespace tavelune::cloud {
namespace {

namespace fs = std::filesystem;

// Owns a fresh folder and deletes it with its content. As a fixture member it outlives the stores,
// which are locals of the tests and so close their files first.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "tavelune-store-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempFolder() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The digests are derived from the id, so a test can compute them again instead of keeping the
// record. The three prefixes keep the keys of one room distinct.
RoomRecord record(const std::string& id, std::int64_t used_at = 1000) {
  RoomRecord r;
  r.id = id;
  r.name = "Culte " + id;
  r.control_digest = digest_of("c_" + id);
  r.remote_digest = digest_of("r_" + id);
  r.view_digest = digest_of("v_" + id);
  r.created_at = used_at;
  r.used_at = used_at;
  return r;
}

class SqliteRoomStoreTest : public ::testing::Test {
 protected:
  // Opens the same file on each call, so a second call after the first store is gone is a
  // reopening. It uses EXPECT because ASSERT doesn't compile in a function that returns a value.
  std::unique_ptr<SqliteRoomStore> open() {
    std::string error;
    auto store = SqliteRoomStore::open(file(), error);
    EXPECT_TRUE(store) << error;
    return store;
  }
  fs::path file() const { return folder.path() / "rooms.sqlite3"; }
  TempFolder folder;
};

TEST_F(SqliteRoomStoreTest, RecordsOutliveTheConnectionAndIdsAreUnique) {
  {
    // The inner scope ends the connection, so what is read after it comes from the file.
    auto store = open();
    EXPECT_EQ(store->journal_mode(), "wal");
    EXPECT_TRUE(store->create(record("aaaaaaaaaaaa")));
    EXPECT_FALSE(store->create(record("aaaaaaaaaaaa")));  // taken
    EXPECT_TRUE(store->rename("aaaaaaaaaaaa", "Église de la Grâce"));
    EXPECT_FALSE(store->rename("zzzzzzzzzzzz", "x"));
    // The second entry names a room that doesn't exist. It must neither create that room nor keep
    // the first entry from being saved.
    store->save_activity(
        {{"aaaaaaaaaaaa", 5000, R"({"updatedAt":7})"}, {"zzzzzzzzzzzz", 5000, R"({"gone":true})"}});
  }
  auto store = open();
  const auto found = store->find("aaaaaaaaaaaa");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->name, "Église de la Grâce");
  // The record was created with 1000, so this value can only come from save_activity.
  EXPECT_EQ(found->used_at, 5000);
  EXPECT_EQ(found->state, R"({"updatedAt":7})");
  EXPECT_TRUE(same_digest(found->control_digest, digest_of("c_aaaaaaaaaaaa")));
  EXPECT_FALSE(store->find("zzzzzzzzzzzz"));
  EXPECT_TRUE(store->exists("aaaaaaaaaaaa"));

  // A use time never goes back, and saving without a state keeps the stored one.
  store->save_activity({{"aaaaaaaaaaaa", 3000, std::nullopt}});
  // 3000 is earlier than the stored 5000 and is ignored, without an error.
  EXPECT_EQ(store->find("aaaaaaaaaaaa")->used_at, 5000);
  EXPECT_EQ(store->find("aaaaaaaaaaaa")->state, R"({"updatedAt":7})");
}

TEST_F(SqliteRoomStoreTest, ARotationAppliesOnlyFromTheGenerationItWasComputedFor) {
  auto store = open();
  store->create(record("bbbbbbbbbbbb"));
  // The 0 is the generation the caller started from; the rotation raises it to 1.
  EXPECT_TRUE(store->rotate("bbbbbbbbbbbb", 0, digest_of("r_1"), digest_of("v_1")));
  // Still names generation 0, as a second caller would that had read the room before the first
  // rotation. It is turned down, and the digests checked below are those of the first.
  EXPECT_FALSE(store->rotate("bbbbbbbbbbbb", 0, digest_of("r_x"), digest_of("v_x")));
  const auto found = store->find("bbbbbbbbbbbb");
  EXPECT_EQ(found->gen, 1u);
  EXPECT_TRUE(same_digest(found->remote_digest, digest_of("r_1")));
  EXPECT_TRUE(same_digest(found->view_digest, digest_of("v_1")));
  EXPECT_FALSE(store->rotate("zzzzzzzzzzzz", 0, digest_of("r_1"), digest_of("v_1")));
}

TEST_F(SqliteRoomStoreTest, FilesCountAgainstTheQuotasUpToTheirLastByte) {
  auto store = open();
  store->create(record("cccccccccccc"));
  store->create(record("dddddddddddd"));
  // At most 100 bytes for a room and 250 for the service as a whole.
  const Quota quota{100, 250};
  EXPECT_EQ(store->put_file("cccccccccccc", {"a.png", 60}, quota, 1), FilePut::stored);
  // 60 + 41 = 101, one byte over the room's 100. The refused file must not be counted, or the next
  // one wouldn't fit.
  EXPECT_EQ(store->put_file("cccccccccccc", {"b.png", 41}, quota, 2), FilePut::room_full);
  EXPECT_EQ(store->put_file("cccccccccccc", {"b.png", 40}, quota, 3), FilePut::stored);  // full
  EXPECT_EQ(store->find("cccccccccccc")->stored_bytes, 100u);
  // Replacing a file counts its new size only.
  EXPECT_EQ(store->put_file("cccccccccccc", {"a.png", 10}, quota, 4), FilePut::stored);
  // 10 for the new a.png and 40 for b.png; adding to the old 60 would have given 110 and a
  // refusal.
  EXPECT_EQ(store->find("cccccccccccc")->stored_bytes, 50u);
  // Another room's files are its own, but the service's cap counts every room.
  EXPECT_EQ(store->put_file("dddddddddddd", {"a.png", 100}, quota, 5), FilePut::stored);
  EXPECT_EQ(store->total_stored_bytes(), 150u);
  // Brings this room to 100 bytes and the service to 200, which sets up the next check.
  EXPECT_EQ(store->put_file("cccccccccccc", {"c.png", 50}, quota, 6), FilePut::stored);
  // The room's limit is raised to 1000 so that only the service's can refuse: 200 + 1 is over 200.
  EXPECT_EQ(store->put_file("cccccccccccc", {"d.png", 1}, Quota{1000, 200}, 7),
            FilePut::service_full);
  EXPECT_EQ(store->put_file("zzzzzzzzzzzz", {"a.png", 1}, quota, 8), FilePut::no_room);
  // A removed file leaves both counts.
  EXPECT_TRUE(store->remove_file("cccccccccccc", "c.png"));
  EXPECT_FALSE(store->remove_file("cccccccccccc", "c.png"));
  // The other room does have a b.png, so a removal that went by name alone would succeed here.
  EXPECT_FALSE(store->remove_file("dddddddddddd", "b.png"));  // another room's name
  EXPECT_EQ(store->find("cccccccccccc")->stored_bytes, 50u);
  // 200 less the 50 of c.png; the two refused removals took nothing off.
  EXPECT_EQ(store->total_stored_bytes(), 150u);
}

TEST_F(SqliteRoomStoreTest, UnusedRoomsAreListedOldestFirstAndRemovedWithTheirFiles) {
  auto store = open();
  // The rooms are created out of the order of their use times, so the list below is right only if
  // it is sorted.
  store->create(record("old111111111", 100));
  store->create(record("old222222222", 50));
  store->create(record("recent111111", 900));
  store->put_file("old111111111", {"a.png", 5}, Quota{100}, 1);
  EXPECT_EQ(store->unused_since(500, 10),
            (std::vector<std::string>{"old222222222", "old111111111"}));
  // The limit applies after sorting: the one room returned is the oldest, not the first created.
  EXPECT_EQ(store->unused_since(500, 1), (std::vector<std::string>{"old222222222"}));
  // Used again since it was listed: stays.
  store->save_activity({{"old222222222", 600, std::nullopt}});
  // The condition is checked again at removal: the room was listed with 50 but now has 600, which
  // is past 500.
  EXPECT_FALSE(store->remove_if_unused("old222222222", 500));
  EXPECT_TRUE(store->remove_if_unused("old111111111", 500));
  EXPECT_FALSE(store->exists("old111111111"));
  // Its file records went with it: a room created again under the id starts empty.
  store->create(record("old111111111", 1000));
  // The 5 bytes of a.png would show up here if its record had stayed behind.
  EXPECT_EQ(store->find("old111111111")->stored_bytes, 0u);
}

TEST_F(SqliteRoomStoreTest, TheCreationWindowSlidesAndOutlivesTheConnection) {
  const std::int64_t start = 1'000'000;
  {
    auto store = open();
    // Fills the allowance with creations one second apart, so that they also leave the window one
    // at a time.
    for (int i = 0; i < kRoomsPerClientPerHour; ++i)
      EXPECT_TRUE(
          store->count_creation("a", start + i * 1000, kRoomsPerClientPerHour, kCreationWindowMs));
  }
  auto store = open();
  // A call that returns true also records the creation, so the order of the calls below matters.
  const auto count = [&](const char* client, std::int64_t at) {
    return store->count_creation(client, at, kRoomsPerClientPerHour, kCreationWindowMs);
  };
  // One millisecond before the first creation leaves the window, and after a reopening: the full
  // allowance still counts.
  EXPECT_FALSE(count("a", start + kCreationWindowMs - 1));
  EXPECT_TRUE(count("b", start + kCreationWindowMs - 1));  // another client has its own count
  // The first creation leaves the window: one more, not ten.
  EXPECT_TRUE(count("a", start + kCreationWindowMs));
  // The one free place was just taken, and the next creation, made at start + 1000, is still
  // inside the window.
  EXPECT_FALSE(count("a", start + kCreationWindowMs + 1));
  // A creation that failed on our side is given back.
  store->uncount_creation("a", start + kCreationWindowMs);
  // Passes only because the entry of that client at that exact time was taken back; no further
  // creation has left the window.
  EXPECT_TRUE(count("a", start + kCreationWindowMs + 2));
}

TEST_F(SqliteRoomStoreTest, TheSchemaIsVersionedAndAFileOfALaterVersionIsRefused) {
  // The returned store is destroyed at the end of this statement, so the file exists with its
  // schema and is closed before SQLite opens it directly.
  open();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &stmt, nullptr);
  ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(stmt, 0), sqlite_schema_version());
  // sqlite3_close refuses to close a connection that still has an unfinalized statement.
  sqlite3_finalize(stmt);
  const std::string later = "PRAGMA user_version = " + std::to_string(sqlite_schema_version() + 1);
  sqlite3_exec(db, later.c_str(), nullptr, nullptr, nullptr);
  sqlite3_close(db);

  std::string error;
  EXPECT_FALSE(SqliteRoomStore::open(file(), error));
  EXPECT_NE(error.find("newer"), std::string::npos) << error;
}

TEST_F(SqliteRoomStoreTest, AFileThatIsNotADatabaseIsReportedNotOverwritten) {
  {
    std::FILE* f = std::fopen(file().c_str(), "w");
    std::fputs("these are somebody's notes, not a database, and they are long enough", f);
    // Writes out the buffered text, so the store meets the complete file.
    std::fclose(f);
  }
  std::string error;
  EXPECT_FALSE(SqliteRoomStore::open(file(), error));
  EXPECT_FALSE(error.empty());
  // Shows that the failed open didn't empty the file; its text isn't compared.
  EXPECT_GT(fs::file_size(file()), 0u);
}

}  // namespace
}  // namespace tavelune::cloud
