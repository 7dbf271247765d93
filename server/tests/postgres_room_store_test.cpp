// PostgresRoomStore against a throwaway cluster: what two instances sharing one database must
// agree on (the creation count, one sweeper at a time), and the schema versioning.
#include "cloud/postgres_room_store.hpp"

#include "cloud/creation_limit.hpp"
#include "support/postgres_cluster.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace tavelune::cloud {
namespace {

using testing::PostgresCluster;

// Each test gets its own cluster, so counts, rooms and stored bytes start from nothing.
class PostgresRoomStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    cluster_ = PostgresCluster::start(why);
    // Skipping in SetUp keeps the test body from running, so cluster_ is not null in any test. A
    // machine that cannot start a cluster reports the reason instead of a failure.
    if (!cluster_) GTEST_SKIP() << why;
  }
  // Each call opens a separate store on the same database, which is how the tests play two
  // instances. A gtest ASSERT cannot be used in a function that returns a value, so callers check
  // the pointer themselves.
  std::unique_ptr<PostgresRoomStore> open() {
    std::string error;
    auto store = PostgresRoomStore::open(cluster_->url(), error);
    EXPECT_TRUE(store) << error;
    // The URL holds the password, and an error text built from it could end up in a log.
    EXPECT_EQ(error.find(cluster_->password()), std::string::npos) << error;
    return store;
  }
  // Outlives the stores, which are locals of the test bodies and so close before the cluster goes.
  std::unique_ptr<PostgresCluster> cluster_;
};

TEST_F(PostgresRoomStoreTest, TwoInstancesShareTheCreationCountAndTakeTurnsToSweep) {
  auto a = open();
  auto b = open();
  ASSERT_TRUE(a && b);
  const std::int64_t now = 5'000'000;
  // Even turns go to b and odd ones to a. Neither reaches the limit alone, so the refusal that
  // follows is only possible if both add to one count.
  for (int i = 0; i < kRoomsPerClientPerHour; ++i)
    EXPECT_TRUE(
        (i % 2 ? a : b)->count_creation("x", now + i, kRoomsPerClientPerHour, kCreationWindowMs));
  EXPECT_FALSE(a->count_creation("x", now + 20, kRoomsPerClientPerHour, kCreationWindowMs));
  // The creation at now + 3 was made through a and is taken back through b, which frees exactly
  // one place.
  b->uncount_creation("x", now + 3);
  EXPECT_TRUE(a->count_creation("x", now + 21, kRoomsPerClientPerHour, kCreationWindowMs));
  // The creation made at now is a full window old at this moment and no longer counts, while those
  // made after it still do.
  EXPECT_TRUE(
      a->count_creation("x", now + kCreationWindowMs, kRoomsPerClientPerHour, kCreationWindowMs));

  ASSERT_TRUE(a->begin_sweep());
  // Both stores run on this one thread, so b has to be told no; waiting for the turn would hang
  // here.
  EXPECT_FALSE(b->begin_sweep());
  a->end_sweep();
  EXPECT_TRUE(b->begin_sweep());
  // A sweeper that loses its connection gives the turn back with it.
  b.reset();
  // Its server process lets go as it exits, just after the close.
  bool taken = false;
  // Up to 100 tries 20 ms apart, so about two seconds before it counts as a failure.
  for (int i = 0; i < 100 && !taken; ++i) {
    taken = a->begin_sweep();
    if (!taken) std::this_thread::sleep_for(std::chrono::milliseconds{20});
  }
  EXPECT_TRUE(taken);
}

TEST_F(PostgresRoomStoreTest, RecordsRoundTripAndRotationsApplyOnce) {
  auto store = open();
  ASSERT_TRUE(store);
  RoomRecord room;
  room.id = "abcdefghij";
  room.name = "Culte";
  room.control_digest = digest_of("c_1");
  room.remote_digest = digest_of("r_1");
  room.view_digest = digest_of("v_1");
  room.created_at = room.used_at = 42;
  room.state = R"({"updatedAt":7})";
  ASSERT_TRUE(store->create(room));
  // An id already taken is reported by false, not by an exception, and the first record stays.
  EXPECT_FALSE(store->create(room));
  const auto found = store->find(room.id);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->control_digest, room.control_digest);
  EXPECT_EQ(found->view_digest, room.view_digest);
  EXPECT_EQ(found->state, room.state);
  EXPECT_TRUE(store->rotate(room.id, 0, digest_of("r_2"), digest_of("v_2")));
  // Passing the same 0 again fails because the first rotation has moved the room on. Of two
  // callers that read the same value only one wins, and r_2 stays in place.
  EXPECT_FALSE(store->rotate(room.id, 0, digest_of("r_3"), digest_of("v_3")));
  EXPECT_EQ(store->find(room.id)->remote_digest, digest_of("r_2"));
  EXPECT_EQ(store->put_file(room.id, {"a.png", 600}, Quota{1000, 2000}, 50), FilePut::stored);
  // 600 + 401 = 1001, one byte over the room's 1000 though well within the 2000. The refused file
  // adds nothing to the total below.
  EXPECT_EQ(store->put_file(room.id, {"b.png", 401}, Quota{1000, 2000}, 50), FilePut::room_full);
  EXPECT_EQ(store->put_file("nothere", {"b.png", 1}, Quota{}, 50), FilePut::no_room);
  EXPECT_EQ(store->total_stored_bytes(), 600u);
  // The room was last used at 42, before 43, so it is removed and its 600 bytes leave the total
  // with it.
  EXPECT_TRUE(store->remove_if_unused(room.id, 43));
  EXPECT_EQ(store->total_stored_bytes(), 0u);
}

TEST_F(PostgresRoomStoreTest, ASaveOfAnOlderStampLeavesTheNewerStateButCountsTheUse) {
  auto a = open();
  auto b = open();
  ASSERT_TRUE(a && b);
  RoomRecord room;
  room.id = "klmnopqrst";
  room.name = "Culte";
  room.created_at = room.used_at = 1;
  ASSERT_TRUE(a->create(room));
  a->save_activity({{room.id, 10, R"({"updatedAt":2000})", 2000}});
  // An instance that missed the newer state saves what it has.
  b->save_activity({{room.id, 20, R"({"updatedAt":1000})", 1000}});
  auto found = a->find(room.id);
  EXPECT_EQ(found->state, R"({"updatedAt":2000})");
  // The state and the time of use are judged separately: stamp 1000 loses to 2000, but the use at
  // 20 is still recorded.
  EXPECT_EQ(found->used_at, 20);
  // The same stamp may carry another state (a command applied with a clock behind).
  b->save_activity({{room.id, 20, R"({"updatedAt":2000,"logo":true})", 2000}});
  EXPECT_EQ(a->find(room.id)->state, R"({"updatedAt":2000,"logo":true})");
}

// If rows were locked in the order of each list, one instance could hold the first room and want
// the last while the other held the last and wanted the first. PostgreSQL ends such a deadlock by
// failing one transaction, which would show up here as an exception.
TEST_F(PostgresRoomStoreTest, InstancesSavingTheSameRoomsInTheirOwnOrderNeverDeadlock) {
  // Rooms loaded on two instances at once are saved by both, each listing them as it holds them.
  auto a = open();
  auto b = open();
  ASSERT_TRUE(a && b);
  constexpr int kRooms = 20;
  constexpr int kSaves = 40;
  std::vector<RoomStore::Activity> forwards;
  for (int i = 0; i < kRooms; ++i) {
    RoomRecord room;
    room.id = "room" + std::to_string(100 + i);
    room.name = "Culte";
    room.created_at = room.used_at = 1;
    ASSERT_TRUE(a->create(room));
    // The stamp is the same in each save, and an equal stamp is still written, so the repeats keep
    // competing for the same rows.
    forwards.push_back({room.id, 2, R"({"updatedAt":2})", 2});
  }
  const std::vector<RoomStore::Activity> backwards(forwards.rbegin(), forwards.rend());
  // Hands the error back as text because an exception leaving a std::thread would end the whole
  // process.
  const auto saves = [&](PostgresRoomStore& store, const std::vector<RoomStore::Activity>& rooms) {
    std::string failure;
    for (int i = 0; i < kSaves && failure.empty(); ++i) try {
        store.save_activity(rooms);
      } catch (const std::exception& e) {
        failure = e.what();
      }
    return failure;
  };
  std::string failed_a, failed_b;
  // Each thread has its own store and its own result string, and failed_b is read only after the
  // join.
  std::thread other([&] { failed_b = saves(*b, backwards); });
  failed_a = saves(*a, forwards);
  other.join();
  EXPECT_EQ(failed_a, "");
  EXPECT_EQ(failed_b, "");
}

}  // namespace
}  // namespace tavelune::cloud
