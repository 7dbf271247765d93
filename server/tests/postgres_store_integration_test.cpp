// The cloud service on a shared PostgreSQL store: instances starting together on an empty
// database, sharing its rooms, and riding out the database going away and coming back.
#include "support/fixture.hpp"
#include "support/postgres_cluster.hpp"

#include <future>
#include <thread>

namespace tavelune::testing {
namespace {

using namespace std::chrono_literals;

// Long enough for the reconnection attempts to reach their longest interval several times over.
constexpr auto kOutage = 10s;
constexpr auto kPublishDuringOutageEvery = 1s;
constexpr auto kRecoveryWait = 10s;

class PostgresStore : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    postgres_ = PostgresCluster::start(why);
    if (!postgres_) GTEST_SKIP() << why;
    write_file(web_.path() / "index.html", kIndexHtml);
  }

  std::unique_ptr<ServerProcess> instance(const std::filesystem::path& log = {}) {
    return std::make_unique<ServerProcess>(
        std::vector<std::string>{"--static", web_.path().string(), "--data", data_.path().string(),
                                 "--cloud", "--store", postgres_->url()},
        SpawnOptions{.stderr_file = log});
  }

  static json::object create(unsigned short port, const std::string& name) {
    const auto answer =
        http_request(port, bhttp::verb::post, "/api/rooms", R"({"name":")" + name + R"("})",
                     {{"content-type", "application/json"}});
    EXPECT_EQ(answer.status, 200u) << answer.body;
    return answer.status == 200 ? json::parse(answer.body).as_object() : json::object{};
  }

  std::unique_ptr<PostgresCluster> postgres_;
  TempDir web_;
  TempDir data_;
};

TEST_F(PostgresStore, InstancesStartingTogetherMigrateOnceAndShareTheRooms) {
  // Both migrate the empty database at the same moment; neither may fail on the other's tables.
  auto first = std::async(std::launch::async, [&] { return instance(); });
  auto second = std::async(std::launch::async, [&] { return instance(); });
  const auto a = first.get();
  const auto b = second.get();

  const auto room = create(a->port(), "Culte");
  ASSERT_TRUE(room.contains("id"));
  const std::string id(room.at("id").as_string());
  const std::string control(room.at("keys").at("control").as_string());
  const auto info = http_request(b->port(), bhttp::verb::get, "/api/r/" + id + "/info", {},
                                 {{"authorization", "Bearer " + control}});
  ASSERT_EQ(info.status, 200u) << info.body;
  EXPECT_EQ(json::parse(info.body).at("name"), "Culte");
  // A rename on one instance is what the other reads from the store.
  ASSERT_EQ(http_request(b->port(), bhttp::verb::post, "/api/r/" + id + "/rename",
                         R"({"name":"Vêpres"})", {{"authorization", "Bearer " + control}})
                .status,
            200u);
  // The hourly creation limit is counted in the store: shared, and kept across a restart.
  for (int i = 0; i < 4; ++i) create(a->port(), "A");
  for (int i = 0; i < 5; ++i) create(b->port(), "B");
  // A third instance takes the address from its environment, out of its command line.
  const auto c = std::make_unique<ServerProcess>(
      std::vector<std::string>{"--static", web_.path().string(), "--data", data_.path().string(),
                               "--cloud"},
      std::vector<std::pair<std::string, std::string>>{{"TAVELUNE_STORE", postgres_->url()}});
  EXPECT_EQ(http_request(c->port(), bhttp::verb::post, "/api/rooms", R"({"name":"Onze"})",
                         {{"content-type", "application/json"}})
                .status,
            429u);
  EXPECT_EQ(json::parse(http_request(c->port(), bhttp::verb::get, "/api/r/" + id + "/info", {},
                                     {{"authorization", "Bearer " + control}})
                            .body)
                .at("name"),
            "Vêpres");
}

TEST_F(PostgresStore, AnOutageKeepsLoadedRoomsLiveIsReportedOnceAndWritesResume) {
  const auto log = data_.path().parent_path() / (data_.path().filename().string() + ".log");
  auto server = instance(log);
  const auto room = create(server->port(), "Culte");
  ASSERT_TRUE(room.contains("id"));
  const std::string id(room.at("id").as_string());
  const auto& keys = room.at("keys").as_object();
  WsClient control(server->port(), "control", "/ws?room=" + id,
                   std::string(keys.at("control").as_string()));
  WsClient output(server->port(), "output", "/ws?room=" + id,
                  std::string(keys.at("view").as_string()));

  ASSERT_TRUE(postgres_->stop());
  const auto outage_end = std::chrono::steady_clock::now() + kOutage;
  // A new room cannot be recorded: refused, not pretended.
  const auto refused =
      http_request(server->port(), bhttp::verb::post, "/api/rooms", R"({"name":"Pendant"})",
                   {{"content-type", "application/json"}});
  EXPECT_EQ(refused.status, 503u) << refused.body;
  // The loaded room keeps relaying all through the outage, while its saves fail, and a screen
  // that reconnects meanwhile is let in with the room's keys as loaded.
  int published = 0;
  std::unique_ptr<WsClient> rejoined;
  while (std::chrono::steady_clock::now() < outage_end) {
    control.send_json(
        json::object{{"type", "state"},
                     {"state", json::object{{"updatedAt", ++published}, {"blackout", true}}}});
    const auto state = output.next_of_type("state");
    ASSERT_TRUE(state) << "state " << published << " of the outage";
    EXPECT_EQ(state->at("state").at("updatedAt"), published);
    if (published == 5) {
      rejoined = std::make_unique<WsClient>(server->port(), "output", "/ws?room=" + id,
                                            std::string(keys.at("view").as_string()));
      EXPECT_EQ(rejoined->welcome.at("state").at("updatedAt"), published);
    }
    std::this_thread::sleep_for(kPublishDuringOutageEvery);
  }
  ASSERT_TRUE(rejoined);
  ASSERT_TRUE(postgres_->resume());

  // Writes resume once the back-off lets the store reconnect.
  bool created = false;
  for (const auto until = std::chrono::steady_clock::now() + kRecoveryWait;
       !created && std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(200ms))
    created = http_request(server->port(), bhttp::verb::post, "/api/rooms", R"({"name":"Après"})",
                           {{"content-type", "application/json"}})
                  .status == 200;
  EXPECT_TRUE(created);

  // The state published during the outage reaches the store with the next save (at the latest
  // when the server stops).
  server->stop();
  const auto text = read_file(log);
  const auto count = [&](const std::string& needle) {
    std::size_t n = 0;
    for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("unreachable ("), 1u) << text;
  EXPECT_EQ(count("reachable again"), 1u) << text;
  EXPECT_EQ(text.find(postgres_->password()), std::string::npos) << text;

  auto again = instance();
  WsClient later(again->port(), "output", "/ws?room=" + id,
                 std::string(keys.at("view").as_string()));
  EXPECT_EQ(later.welcome.at("state").at("updatedAt"), published);
}

}  // namespace
}  // namespace tavelune::testing
