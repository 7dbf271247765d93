// Two cloud instances sharing a PostgreSQL store behind Debian's nginx with the deployment
// configuration: a room's requests and pages meet on one instance, and when that instance is
// stopped its pages come back through the proxy on the other with the latest state.
#include "support/fixture.hpp"
#include "support/nginx_proxy.hpp"
#include "support/postgres_cluster.hpp"

#include <future>

namespace tavelune::testing {
namespace {

using namespace std::chrono_literals;

constexpr auto kBackWithin = 5s;

class BehindNginx : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    postgres_ = PostgresCluster::start(why);
    if (!postgres_) GTEST_SKIP() << why;
    write_file(web_.path() / "index.html", kIndexHtml);
    auto first = std::async(std::launch::async, [&] { return instance(); });
    auto second = std::async(std::launch::async, [&] { return instance(); });
    instances_.push_back(first.get());
    instances_.push_back(second.get());
    proxy_ = NginxProxy::start({instances_[0]->port(), instances_[1]->port()}, why);
    if (!proxy_) GTEST_SKIP() << why;
  }

  std::unique_ptr<ServerProcess> instance() {
    return std::make_unique<ServerProcess>(
        std::vector<std::string>{"--static", web_.path().string(), "--data", data_.path().string(),
                                 "--cloud", "--trust-proxy", "--store", postgres_->url()});
  }

  // The instance nginx sent the request to, as 127.0.0.1:port.
  std::string upstream_of(const std::string& target, const std::string& key) {
    const auto answer = http_request(proxy_->port(), bhttp::verb::get, target, {},
                                     {{"authorization", "Bearer " + key}});
    EXPECT_EQ(answer.status, 200u) << target << ": " << answer.body;
    return std::string(answer.header("x-test-upstream"));
  }

  struct Room {
    std::string id;
    std::string control_key;
    std::string view_key;
  };
  Room create_room() {
    const auto created =
        http_request(proxy_->port(), bhttp::verb::post, "/api/rooms", R"({"name":"Culte"})",
                     {{"content-type", "application/json"}});
    EXPECT_EQ(created.status, 200u) << created.body;
    if (created.status != 200) return {};
    const auto room = json::parse(created.body).as_object();
    return {std::string(room.at("id").as_string()),
            std::string(room.at("keys").at("control").as_string()),
            std::string(room.at("keys").at("view").as_string())};
  }
  // The instance serving `upstream` (127.0.0.1:port).
  std::unique_ptr<ServerProcess>& instance_at(const std::string& upstream) {
    return instances_[upstream.ends_with(":" + std::to_string(instances_[0]->port())) ? 0 : 1];
  }
  // A page reconnecting through the proxy, as the client does, until one is admitted.
  std::unique_ptr<WsClient> reconnect(const Room& room) {
    const auto until = std::chrono::steady_clock::now() + kBackWithin;
    while (std::chrono::steady_clock::now() < until) {
      try {
        return std::make_unique<WsClient>(proxy_->port(), "output", "/ws?room=" + room.id,
                                          room.view_key);
      } catch (const std::exception&) {
        std::this_thread::sleep_for(100ms);
      }
    }
    return nullptr;
  }

  std::unique_ptr<PostgresCluster> postgres_;
  TempDir web_;
  TempDir data_;  // the media folder every instance shares
  std::vector<std::unique_ptr<ServerProcess>> instances_;
  std::unique_ptr<NginxProxy> proxy_;
};

TEST_F(BehindNginx, ARoomMeetsOnOneInstanceAndMovesWithItsStateWhenThatOneStops) {
  const auto room = create_room();
  ASSERT_FALSE(room.id.empty());
  // Every route naming the room goes to the same instance.
  const auto home = upstream_of("/api/r/" + room.id + "/info", room.control_key);
  ASSERT_FALSE(home.empty());
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(upstream_of("/api/r/" + room.id + "/info", room.control_key), home);
  EXPECT_EQ(upstream_of("/r/" + room.id + "/", room.control_key), home);

  WsClient control(proxy_->port(), "control", "/ws?room=" + room.id, room.control_key);
  WsClient output(proxy_->port(), "output", "/ws?room=" + room.id, room.view_key);
  control.send_json(json::object{{"type", "state"},
                                 {"state", json::object{{"updatedAt", 31}, {"blackout", true}}}});
  ASSERT_TRUE(output.next_of_type("state"));

  // An upgrade: the room's instance is stopped.
  const auto status = instance_at(home)->stop(SIGTERM, 5s);
  ASSERT_TRUE(status.exited);
  ASSERT_TRUE(output.wait_closed(1s));
  EXPECT_EQ(output.close_code(), 1012);

  // The page reconnects through the proxy and lands on the survivor with the latest state.
  const auto back = reconnect(room);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->welcome.at("state"), json::parse(R"({"blackout":true,"updatedAt":31})"));
  EXPECT_NE(upstream_of("/api/r/" + room.id + "/info", room.control_key), home);
}

TEST_F(BehindNginx, AfterACrashThePagesGetAStateAtMostASecondOlderThanTheCrash) {
  const auto room = create_room();
  ASSERT_FALSE(room.id.empty());
  const auto home = upstream_of("/api/r/" + room.id + "/info", room.control_key);
  WsClient control(proxy_->port(), "control", "/ws?room=" + room.id, room.control_key);
  WsClient output(proxy_->port(), "output", "/ws?room=" + room.id, room.view_key);
  control.send_json(json::object{{"type", "state"}, {"state", json::object{{"updatedAt", 44}}}});
  ASSERT_TRUE(output.next_of_type("state"));
  std::this_thread::sleep_for(1s);

  const auto status = instance_at(home)->stop(SIGKILL, 2s);
  ASSERT_TRUE(status.exited);
  ASSERT_TRUE(output.wait_closed(2s));
  const auto back = reconnect(room);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->welcome.at("state").at("updatedAt"), 44);
}

}  // namespace
}  // namespace tavelune::testing
