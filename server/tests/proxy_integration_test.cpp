// Cloud instances sharing a PostgreSQL store behind a stock proxy (Debian's nginx or HAProxy) with
// the deployment configuration: a room's requests and pages meet on one instance, and when that
// instance stops or dies its pages come back through the proxy on another with the latest state.
#include "support/deployed_proxy.hpp"
#include "support/fixture.hpp"
#include "support/postgres_cluster.hpp"

#include <algorithm>
#include <future>
#include <map>

namespace tavelune::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kBackWithin = 5s;
constexpr auto kPublishEvery = 100ms;

class ProxiedInstances : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    postgres_ = PostgresCluster::start(why);
    if (!postgres_) GTEST_SKIP() << why;
    write_file(web_.path() / "index.html", kIndexHtml);
  }

  // `count` instances on the store, started together, and the proxy in front of them.
  void bring_up(std::size_t count, ProxyKind kind) {
    std::vector<std::future<std::unique_ptr<ServerProcess>>> starting;
    for (std::size_t i = 0; i < count; ++i)
      starting.push_back(std::async(std::launch::async, [&] { return instance(); }));
    std::vector<unsigned short> ports;
    for (auto& started : starting) {
      instances_.push_back(started.get());
      ports.push_back(instances_.back()->port());
    }
    std::string why;
    proxy_ = DeployedProxy::start(kind, ports, why);
    if (!proxy_) GTEST_SKIP() << why;
  }

  std::unique_ptr<ServerProcess> instance() {
    return std::make_unique<ServerProcess>(
        std::vector<std::string>{"--static", web_.path().string(), "--data", data_.path().string(),
                                 "--cloud", "--trust-proxy", "--store", postgres_->url()});
  }

  // The instance the proxy sent the request to, as 127.0.0.1:port.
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
    std::string home() const { return "/api/r/" + id + "/info"; }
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
  std::string home_of(const Room& room) { return upstream_of(room.home(), room.control_key); }
  // The instance serving `upstream` (127.0.0.1:port).
  ServerProcess& instance_at(const std::string& upstream) {
    for (auto& instance : instances_)
      if (upstream.ends_with(":" + std::to_string(instance->port()))) return *instance;
    ADD_FAILURE() << "no instance at " << upstream;
    return *instances_.front();
  }
  // A page through the proxy, or nothing when it is not admitted (its instance is gone).
  std::unique_ptr<WsClient> connect(const Room& room, const std::string& role) {
    try {
      return std::make_unique<WsClient>(proxy_->port(), role, "/ws?room=" + room.id,
                                        role == "control" ? room.control_key : room.view_key);
    } catch (const std::exception&) {
      return nullptr;
    }
  }
  // A page reconnecting through the proxy, as the client does, until one is admitted.
  std::unique_ptr<WsClient> reconnect(const Room& room) {
    for (const auto until = Clock::now() + kBackWithin; Clock::now() < until;
         std::this_thread::sleep_for(100ms))
      if (auto page = connect(room, "output")) return page;
    return nullptr;
  }

  std::unique_ptr<PostgresCluster> postgres_;
  TempDir web_;
  TempDir data_;  // the media folder every instance shares
  std::vector<std::unique_ptr<ServerProcess>> instances_;
  std::unique_ptr<DeployedProxy> proxy_;
};

class BehindProxy : public ProxiedInstances, public ::testing::WithParamInterface<ProxyKind> {};

TEST_P(BehindProxy, ARoomMeetsOnOneInstanceAndMovesWithItsStateWhenThatOneStops) {
  bring_up(2, GetParam());
  if (IsSkipped()) return;
  const auto room = create_room();
  ASSERT_FALSE(room.id.empty());
  // Every route naming the room goes to the same instance.
  const auto home = home_of(room);
  ASSERT_FALSE(home.empty());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(home_of(room), home);
  EXPECT_EQ(upstream_of("/r/" + room.id + "/", room.control_key), home);
  EXPECT_EQ(http_request(proxy_->port(), bhttp::verb::get, "/media/" + room.id + "/absent.png")
                .header("x-test-upstream"),
            home);

  WsClient control(proxy_->port(), "control", "/ws?room=" + room.id, room.control_key);
  WsClient output(proxy_->port(), "output", "/ws?room=" + room.id, room.view_key);
  control.send_json(json::object{{"type", "state"},
                                 {"state", json::object{{"updatedAt", 31}, {"blackout", true}}}});
  ASSERT_TRUE(output.next_of_type("state"));

  // An upgrade: the room's instance is stopped.
  const auto status = instance_at(home).stop(SIGTERM, 5s);
  ASSERT_TRUE(status.exited);
  ASSERT_TRUE(output.wait_closed(1s));
  EXPECT_EQ(output.close_code(), 1012);

  // The page reconnects through the proxy and lands on the survivor with the latest state.
  const auto back = reconnect(room);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->welcome.at("state"), json::parse(R"({"blackout":true,"updatedAt":31})"));
  EXPECT_NE(home_of(room), home);
}

TEST_P(BehindProxy, AfterACrashThePagesGetAStateAtMostASecondOlderThanTheCrash) {
  bring_up(2, GetParam());
  if (IsSkipped()) return;
  const auto room = create_room();
  ASSERT_FALSE(room.id.empty());
  const auto home = home_of(room);
  WsClient control(proxy_->port(), "control", "/ws?room=" + room.id, room.control_key);
  WsClient output(proxy_->port(), "output", "/ws?room=" + room.id, room.view_key);
  control.send_json(json::object{{"type", "state"}, {"state", json::object{{"updatedAt", 44}}}});
  ASSERT_TRUE(output.next_of_type("state"));
  std::this_thread::sleep_for(1s);

  const auto status = instance_at(home).stop(SIGKILL, 2s);
  ASSERT_TRUE(status.exited);
  ASSERT_TRUE(output.wait_closed(2s));
  const auto back = reconnect(room);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->welcome.at("state").at("updatedAt"), 44);
}

// HAProxy's health checks take a hung instance (here stopped with SIGSTOP: its socket still
// accepts, nothing answers) out of the ring and close its pages, which come back on the other.
TEST_F(ProxiedInstances, BehindHaproxyAHungInstanceLeavesTheRingAndItsPagesMove) {
  bring_up(2, ProxyKind::haproxy);
  if (IsSkipped()) return;
  const auto room = create_room();
  ASSERT_FALSE(room.id.empty());
  const auto home = home_of(room);
  WsClient control(proxy_->port(), "control", "/ws?room=" + room.id, room.control_key);
  WsClient output(proxy_->port(), "output", "/ws?room=" + room.id, room.view_key);
  control.send_json(json::object{{"type", "state"}, {"state", json::object{{"updatedAt", 52}}}});
  ASSERT_TRUE(output.next_of_type("state"));
  std::this_thread::sleep_for(1s);  // saved

  const pid_t hung = instance_at(home).pid();
  ASSERT_EQ(::kill(hung, SIGSTOP), 0);
  struct Resume {
    pid_t pid;
    ~Resume() { ::kill(pid, SIGCONT); }
  } resume{hung};
  ASSERT_TRUE(output.wait_closed(kBackWithin)) << "the page stayed on the hung instance";
  const auto back = reconnect(room);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->welcome.at("state").at("updatedAt"), 52);
  EXPECT_NE(home_of(room), home);
}

// Three instances, several rooms whose control rooms publish every 100 ms; one instance goes away
// mid-stream. Its pages, and their control rooms, reconnect through the proxy as the client does;
// within 5 s every page of every room is open on a survivor with the newest state published
// before the loss. A page's first state back may be older than what it had shown only by what the
// instance had not saved yet: nothing after SIGTERM, at most a second after kill -9.
struct Loss {
  const char* name;
  int signal;
  std::chrono::milliseconds may_lose;  // how far before the loss a state may be missing
};
void PrintTo(const Loss& loss, std::ostream* out) { *out << loss.name; }

class LosingAnInstance : public ProxiedInstances,
                         public ::testing::WithParamInterface<std::tuple<ProxyKind, Loss>> {
 protected:
  struct Page {
    const Room* room;
    bool control;
    std::unique_ptr<WsClient> ws;
    std::int64_t seen = 0;   // the newest updatedAt it has had
    bool moved = false;      // it was closed and came back
    std::int64_t back = -1;  // the updatedAt of its welcome on coming back
  };

  static std::int64_t updated_at(const json::value& message) {
    const auto* state = message.as_object().if_contains("state");
    if (!state || !state->is_object()) return 0;
    const auto* at = state->as_object().if_contains("updatedAt");
    return at && at->is_int64() ? at->as_int64() : 0;
  }
  // Reads what has arrived; reconnects a closed page. False while it is not open.
  bool follow(Page& page) {
    if (page.ws && page.ws->wait_closed(0ms)) {
      page.ws.reset();
      page.moved = true;
    }
    if (!page.ws) {
      page.ws = connect(*page.room, page.control ? "control" : "output");
      if (!page.ws) return false;
      page.back = updated_at(page.ws->welcome);
      page.seen = std::max(page.seen, page.back);
    }
    while (const auto message = page.ws->next(0ms))
      if (message->is_object() && message->as_object().contains("type") &&
          message->at("type") == "state")
        page.seen = std::max(page.seen, updated_at(*message));
    return true;
  }
};

TEST_P(LosingAnInstance, EveryPageIsBackOnASurvivorWithTheLatestStateWithinFiveSeconds) {
  const auto [kind, loss] = GetParam();
  bring_up(3, kind);
  if (IsSkipped()) return;
  constexpr int kRooms = 6;
  constexpr int kOutputs = 2;
  std::vector<Room> rooms;
  for (int i = 0; i < kRooms; ++i) rooms.push_back(create_room());
  std::vector<Page> pages;
  for (const auto& room : rooms) {
    ASSERT_FALSE(room.id.empty());
    for (int i = 0; i <= kOutputs; ++i)
      pages.push_back(Page{&room, i == 0, connect(room, i == 0 ? "control" : "output")});
  }
  for (const auto& page : pages) ASSERT_TRUE(page.ws) << page.room->id;
  const auto victim = home_of(rooms.front());
  const auto on_victim = std::count_if(rooms.begin(), rooms.end(),
                                       [&](const Room& room) { return home_of(room) == victim; });

  // The control rooms publish, every page follows; the states are numbered by their time.
  std::int64_t tick = 0;
  std::map<std::int64_t, Clock::time_point> published;
  const auto publish_round = [&] {
    ++tick;
    published[tick] = Clock::now();
    for (auto& page : pages)
      if (page.control && page.ws) {
        page.seen = tick;
        page.ws->send_json(
            json::object{{"type", "state"}, {"state", json::object{{"updatedAt", tick}}}});
      }
  };
  for (const auto until = Clock::now() + 1500ms; Clock::now() < until;
       std::this_thread::sleep_for(kPublishEvery)) {
    publish_round();
    for (auto& page : pages) follow(page);
  }

  for (auto& page : pages) follow(page);
  // What the room's screens had shown.
  const std::map<const Room*, std::int64_t> seen_before = [&] {
    std::map<const Room*, std::int64_t> seen;
    for (auto& page : pages)
      if (!page.control) seen[page.room] = std::max(seen[page.room], page.seen);
    return seen;
  }();
  const auto lost_at = Clock::now();
  const std::int64_t last_before = tick;
  ASSERT_TRUE(instance_at(victim).stop(loss.signal, 5s).exited);

  // Keep publishing and following until every page has the newest state from before the loss.
  bool all_back = false;
  while (!all_back && Clock::now() < lost_at + kBackWithin) {
    std::this_thread::sleep_for(kPublishEvery);
    publish_round();
    all_back = true;
    for (auto& page : pages) all_back = follow(page) && page.seen >= last_before && all_back;
  }
  EXPECT_TRUE(all_back) << "within " << kBackWithin.count() << " s of the loss";

  // The states they came back to, against what they had and when it was published.
  std::int64_t oldest_kept = 0;
  for (const auto& [at, when] : published)
    if (when <= lost_at - loss.may_lose) oldest_kept = at;
  int moved = 0;
  for (const auto& page : pages) {
    EXPECT_GE(page.seen, last_before) << page.room->id;
    if (!page.moved) continue;
    ++moved;
    EXPECT_NE(home_of(*page.room), victim);
    if (page.control) continue;  // it publishes its own
    EXPECT_GE(page.back, std::min(oldest_kept, seen_before.at(page.room)))
        << page.room->id << ": came back to a state published too long before the loss";
  }
  // Every page of the lost instance's rooms moved, and only those.
  EXPECT_EQ(moved, on_victim * (kOutputs + 1));
}

INSTANTIATE_TEST_SUITE_P(Proxies, BehindProxy,
                         ::testing::Values(ProxyKind::nginx, ProxyKind::haproxy),
                         [](const auto& param) { return name_of(param.param); });

INSTANTIATE_TEST_SUITE_P(Proxies, LosingAnInstance,
                         ::testing::Combine(::testing::Values(ProxyKind::nginx, ProxyKind::haproxy),
                                            ::testing::Values(Loss{"Sigterm", SIGTERM, 0ms},
                                                              Loss{"Kill", SIGKILL, 1s})),
                         [](const auto& param) {
                           return name_of(std::get<0>(param.param)) + std::get<1>(param.param).name;
                         });

}  // namespace
}  // namespace tavelune::testing
