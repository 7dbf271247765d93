// What a crowd of connections that never say hello, or that hold incomplete messages, cannot take
// from the pages that do say it: descriptors, the memory budget, the server's attention. On the
// real binary, the local relay and the cloud behind a trusted proxy.
#include "support/fixture.hpp"
#include "support/raw_ws.hpp"

namespace tavelune::testing {
namespace {

using namespace std::chrono_literals;
using Headers = std::vector<std::pair<std::string, std::string>>;

constexpr std::size_t kSilentSockets = 1000;
// The server's own limits, as the tests see them from outside.
constexpr std::size_t kUnadmittedPerClient = 64;
constexpr auto kHelloDeadline = 5s;
// Long enough for the sweep to close what is past its deadline on a loaded machine.
constexpr auto kPastDeadline = kHelloDeadline + 5s;

std::chrono::milliseconds left_until(std::chrono::steady_clock::time_point deadline) {
  return std::max(0ms, std::chrono::duration_cast<std::chrono::milliseconds>(
                           deadline - std::chrono::steady_clock::now()));
}

std::string hello_with_key(const std::string& role, const std::string& key) {
  return RawWs::frame(
      0x1, json::serialize(json::object{{"type", "hello"}, {"role", role}, {"key", key}}));
}

json::value big_state(std::int64_t updated_at, std::size_t bytes) {
  return json::object{
      {"type", "state"},
      {"state", json::object{{"updatedAt", updated_at}, {"note", std::string(bytes, 'n')}}}};
}

// Opens `count` sockets on `target`, none of which will say hello; counts each answer's status.
std::vector<std::unique_ptr<RawWs>> open_silent(unsigned short port, std::size_t count,
                                                const Headers& headers = {},
                                                const std::string& target = "/ws",
                                                const std::string& after = {}) {
  std::vector<std::unique_ptr<RawWs>> sockets;
  for (std::size_t i = 0; i < count; ++i)
    sockets.push_back(std::make_unique<RawWs>(port, headers, after, target));
  return sockets;
}

class Crowd : public ::testing::Test {
 protected:
  void SetUp() override {
    if (raise_own_open_files() < 2 * kSilentSockets)
      GTEST_SKIP() << "this process may not open " << 2 * kSilentSockets << " sockets";
    write_file(web_.path() / "index.html", kIndexHtml);
  }
  void start(std::vector<std::string> extra, SpawnOptions spawn = {}) {
    std::vector<std::string> args{"--static", web_.path().string(), "--data",
                                  data_.path().string()};
    args.insert(args.end(), extra.begin(), extra.end());
    server_ = std::make_unique<ServerProcess>(args, spawn);
  }
  unsigned short port() const { return server_->port(); }

  TempDir web_;
  TempDir data_;
  std::unique_ptr<ServerProcess> server_;
};

TEST_F(Crowd, AThousandSocketsThatNeverSayHelloNeitherHoldTheRelayNorKeepOthersWaiting) {
  // Started as from a login shell's usual limit: the server takes what the system allows.
  start({}, SpawnOptions{.open_files = SpawnOptions::OpenFiles{256}});
  const auto [soft, hard] = open_files_of(server_->pid());
  EXPECT_EQ(soft, hard);

  auto silent = open_silent(port(), kSilentSockets);
  const auto opened = std::chrono::steady_clock::now();
  const auto answers_by = opened + kHelloDeadline;
  std::size_t upgraded = 0;
  for (auto& socket : silent)
    if (socket->upgrade_status(left_until(answers_by)) == 101) ++upgraded;
  EXPECT_EQ(upgraded, kSilentSockets);

  // A page and a tool with something to say are served meanwhile.
  auto control = std::make_unique<WsClient>(port(), "control");
  EXPECT_EQ(control->welcome.at("type"), "welcome");
  EXPECT_EQ(http_request(port(), bhttp::verb::post, "/api/clear").status, 200u);

  // And the silent ones are closed once their time for a hello is up.
  std::size_t closed_1008 = 0;
  for (auto& socket : silent)
    if (socket->close_code(left_until(opened + kPastDeadline)) == 1008) ++closed_1008;
  EXPECT_EQ(closed_1008, kSilentSockets);
  EXPECT_FALSE(control->wait_closed(0ms)) << "the page that said hello was closed too";
}

TEST_F(Crowd, OutOfDescriptorsTheRelayBacksOffAndSaysSoOncePerBurst) {
  // No more to take: 64 in all.
  const TempDir logs;
  const auto log = logs.path() / "stderr";
  start({}, SpawnOptions{.stderr_file = log, .open_files = SpawnOptions::OpenFiles{64, 64}});
  std::vector<std::unique_ptr<RawSocket>> crowd;
  for (int i = 0; i < 120; ++i) crowd.push_back(std::make_unique<RawSocket>(port()));
  // The sockets the relay could accept are idle connections; the others wait their turn.
  std::this_thread::sleep_for(1500ms);
  crowd.clear();
  // Once they are gone, a request is answered again.
  HttpAnswer answer;
  for (int attempt = 0; attempt < 20 && answer.status != 200; ++attempt) {
    try {
      answer = http_request(port(), bhttp::verb::get, "/");
    } catch (const std::exception&) {
      std::this_thread::sleep_for(250ms);
    }
  }
  EXPECT_EQ(answer.status, 200u);
  server_->stop();
  const std::string printed = read_file(log);
  std::size_t error_lines = 0;
  for (std::size_t at = printed.find("Too many open files"); at != std::string::npos;
       at = printed.find("Too many open files", at + 1))
    ++error_lines;
  // One line per burst: the crowd makes one, and the backlog it leaves may make another while it is
  // let in (a line every retry would be a dozen or more).
  EXPECT_GE(error_lines, 1u) << printed;
  EXPECT_LE(error_lines, 3u) << printed;
  EXPECT_NE(printed.find("working again"), std::string::npos) << printed;
}

TEST_F(Crowd, KeylessPartialFramesLeaveTheBudgetToThePagesThatSaidHello) {
  start({});
  auto control = std::make_unique<WsClient>(port(), "control");
  auto output = std::make_unique<WsClient>(port(), "output");

  // Before a hello a frame is small: announcing a large one ends the connection at once, however
  // many try (a hundred of them used to hold the whole 64 MiB budget).
  auto large = open_silent(port(), 100, {}, "/ws", RawWs::frame_head(1000 * 1000));
  for (auto& socket : large) socket->send(std::string(700 * 1000, 'x'));
  // Small ones draw from a pool of their own until it is spent.
  auto small =
      open_silent(port(), 800, {}, "/ws", RawWs::frame_head(3000) + std::string(2900, 'x'));

  std::size_t too_big = 0;
  for (auto& socket : large)
    if (socket->close_code(2s) == 1009) ++too_big;
  EXPECT_EQ(too_big, large.size());

  // Everything with a purpose still gets through: a control request with a body, a 200 KB state.
  const auto stage = http_request(port(), bhttp::verb::post, "/api/stage/message",
                                  R"({"message":")" + std::string(40 * 1000, 'm') + R"("})");
  EXPECT_EQ(stage.status, 200u) << stage.body;
  control->send_json(big_state(5, 200 * 1000));
  const auto state = output->next_matching([](const json::value& m) {
    return m.at("type") == "state" && m.at("state").at("updatedAt") == 5;
  });
  EXPECT_TRUE(state) << "the 200 KB state did not arrive";
  EXPECT_FALSE(control->wait_closed(0ms));

  std::size_t pool_spent = 0;
  for (auto& socket : small)
    if (socket->close_code(0ms) == 1008) ++pool_spent;
  EXPECT_GT(pool_spent, 0u) << "the pool for pages before hello never ran out";
  EXPECT_LT(pool_spent, small.size());
}

class CloudCrowd : public Crowd {
 protected:
  struct Room {
    std::string id;
    std::string control;
    std::string view;
  };
  Room create_room() {
    const auto answer =
        http_request(port(), bhttp::verb::post, "/api/rooms", R"({"name":"Culte"})",
                     {{"content-type", "application/json"}, {"x-forwarded-for", "198.51.100.1"}});
    EXPECT_EQ(answer.status, 200u) << answer.body;
    const auto body = json::parse(answer.body).as_object();
    const auto& keys = body.at("keys").as_object();
    return Room{std::string(body.at("id").as_string()), std::string(keys.at("control").as_string()),
                std::string(keys.at("view").as_string())};
  }
};

TEST_F(CloudCrowd, PagesWaitingForTheirHelloAreCappedPerClientBehindTheProxy) {
  start({"--cloud", "--trust-proxy"});
  const auto room = create_room();
  const std::string target = "/ws?room=" + room.id;

  // One client (as our proxy names it) opens a thousand sockets and never says hello.
  const Headers crowd_client{{"x-forwarded-for", "203.0.113.7"}};
  auto silent = open_silent(port(), kSilentSockets, crowd_client, target);
  const auto opened = std::chrono::steady_clock::now();
  std::vector<unsigned> statuses;
  for (auto& socket : silent)
    statuses.push_back(socket->upgrade_status(left_until(opened + kHelloDeadline)));
  const auto upgraded = static_cast<std::size_t>(std::count(statuses.begin(), statuses.end(), 101));
  const auto refused = static_cast<std::size_t>(std::count(statuses.begin(), statuses.end(), 503));
  EXPECT_EQ(upgraded, kUnadmittedPerClient);
  EXPECT_EQ(refused, kSilentSockets - kUnadmittedPerClient);

  // Someone else with a key is served at once, on /ws and over HTTP.
  RawWs page(port(), {{"x-forwarded-for", "198.51.100.1"}}, hello_with_key("output", room.view),
             target);
  EXPECT_EQ(page.upgrade_status(), 101u);
  const auto info = http_request(port(), bhttp::verb::get, "/api/r/" + room.id + "/info", {},
                                 {{"authorization", "Bearer " + room.control}});
  EXPECT_EQ(info.status, 200u) << info.body;

  std::size_t closed_1008 = 0;
  for (std::size_t i = 0; i < silent.size(); ++i)
    if (statuses[i] == 101 && silent[i]->close_code(left_until(opened + kPastDeadline)) == 1008)
      ++closed_1008;
  EXPECT_EQ(closed_1008, kUnadmittedPerClient);
  EXPECT_FALSE(page.closed_by_server(0ms)) << "the page that said hello was closed too";
  // Their places are free again.
  RawWs again(port(), crowd_client, {}, target);
  EXPECT_EQ(again.upgrade_status(), 101u);
}

TEST_F(CloudCrowd, OneClientHoldsAtMostItsShareOfConnectionsBehindTheProxy) {
  start({"--cloud", "--trust-proxy"});
  constexpr std::size_t kConnectionsPerClient = 1000;
  const auto request = [](const std::string& client) {
    return "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Forwarded-For: " + client + "\r\n\r\n";
  };
  const auto status_of = [](RawSocket& socket) {
    for (int i = 0; i < 50 && socket.input().find("\r\n\r\n") == std::string::npos; ++i)
      if (!socket.read_more(100ms)) break;
    const auto& in = socket.input();
    return in.starts_with("HTTP/1.1 ") ? std::stoul(in.substr(9, 3)) : 0ul;
  };
  // Keep-alive connections of one client, each answered and left open.
  std::vector<std::unique_ptr<RawSocket>> held;
  std::size_t answered = 0;
  for (std::size_t i = 0; i < kConnectionsPerClient; ++i) {
    held.push_back(std::make_unique<RawSocket>(port()));
    held.back()->send(request("203.0.113.9"));
    answered += status_of(*held.back()) == 200;
  }
  EXPECT_EQ(answered, kConnectionsPerClient);
  RawSocket one_more(port());
  one_more.send(request("203.0.113.9"));
  EXPECT_EQ(status_of(one_more), 503u);
  RawSocket someone_else(port());
  someone_else.send(request("198.51.100.2"));
  EXPECT_EQ(status_of(someone_else), 200u);
  // Closing one gives its place back (once the relay has seen it go).
  held.pop_back();
  unsigned long again = 0;
  for (int attempt = 0; attempt < 20 && again != 200; ++attempt) {
    std::this_thread::sleep_for(100ms);
    RawSocket socket(port());
    socket.send(request("203.0.113.9"));
    again = status_of(socket);
  }
  EXPECT_EQ(again, 200u);
}

TEST_F(CloudCrowd, AdmittedPagesOfOneClientHoldAtMostItsShareOfTheBudget) {
  start({"--cloud", "--trust-proxy"});
  const auto room = create_room();
  const std::string target = "/ws?room=" + room.id;

  // Pages of one client, admitted with the view key, each begin a 1 MiB message and stop short.
  const Headers greedy{{"x-forwarded-for", "203.0.113.8"}};
  std::vector<std::unique_ptr<RawWs>> holders;
  for (int i = 0; i < 24; ++i) {
    holders.push_back(std::make_unique<RawWs>(
        port(), greedy, hello_with_key("output", room.view) + RawWs::frame_head(1000 * 1000),
        target));
    holders.back()->send(std::string(990 * 1000, 'x'));
  }
  std::size_t over_share = 0;
  for (auto& holder : holders)
    if (holder->close_code(1s) == 1008) ++over_share;
  EXPECT_GT(over_share, 0u) << "one client held 24 MiB of incomplete messages";
  EXPECT_LT(over_share, holders.size());

  // Another client's control room still publishes a 200 KB state to its screen.
  auto control = std::make_unique<WsClient>(port(), "control", target, room.control);
  auto output = std::make_unique<WsClient>(port(), "output", target, room.view);
  control->send_json(big_state(9, 200 * 1000));
  EXPECT_TRUE(output->next_matching([](const json::value& m) {
    return m.at("type") == "state" && m.at("state").at("updatedAt") == 9;
  }));
}

}  // namespace
}  // namespace tavelune::testing
