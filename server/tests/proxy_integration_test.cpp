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

  std::unique_ptr<PostgresCluster> postgres_;
  TempDir web_;
  TempDir data_;  // the media folder every instance shares
  std::vector<std::unique_ptr<ServerProcess>> instances_;
  std::unique_ptr<NginxProxy> proxy_;
};

TEST_F(BehindNginx, ARoomMeetsOnOneInstanceAndMovesWithItsStateWhenThatOneStops) {
  const auto created = http_request(proxy_->port(), bhttp::verb::post, "/api/rooms",
                                    R"({"name":"Culte"})", {{"content-type", "application/json"}});
  ASSERT_EQ(created.status, 200u) << created.body;
  const auto room = json::parse(created.body).as_object();
  const std::string id(room.at("id").as_string());
  const std::string control_key(room.at("keys").at("control").as_string());
  const std::string view_key(room.at("keys").at("view").as_string());

  // Every route naming the room goes to the same instance.
  const auto home = upstream_of("/api/r/" + id + "/info", control_key);
  ASSERT_FALSE(home.empty());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(upstream_of("/api/r/" + id + "/info", control_key), home);
  EXPECT_EQ(upstream_of("/r/" + id + "/", control_key), home);

  WsClient control(proxy_->port(), "control", "/ws?room=" + id, control_key);
  WsClient output(proxy_->port(), "output", "/ws?room=" + id, view_key);
  control.send_json(json::object{{"type", "state"},
                                 {"state", json::object{{"updatedAt", 31}, {"blackout", true}}}});
  ASSERT_TRUE(output.next_of_type("state"));

  // An upgrade: the room's instance is stopped.
  auto& stopped = instances_[home.ends_with(":" + std::to_string(instances_[0]->port())) ? 0 : 1];
  const auto status = stopped->stop(SIGTERM, 5s);
  ASSERT_TRUE(status.exited);
  ASSERT_TRUE(output.wait_closed(1s));
  EXPECT_EQ(output.close_code(), 1012);

  // The page reconnects through the proxy and lands on the survivor with the latest state.
  const auto until = std::chrono::steady_clock::now() + kBackWithin;
  std::unique_ptr<WsClient> back;
  while (!back && std::chrono::steady_clock::now() < until) {
    try {
      back = std::make_unique<WsClient>(proxy_->port(), "output", "/ws?room=" + id, view_key);
    } catch (const std::exception&) {
      std::this_thread::sleep_for(100ms);
    }
  }
  ASSERT_TRUE(back);
  EXPECT_EQ(back->welcome.at("state"), json::parse(R"({"blackout":true,"updatedAt":31})"));
  EXPECT_NE(upstream_of("/api/r/" + id + "/info", control_key), home);
}

}  // namespace
}  // namespace tavelune::testing
