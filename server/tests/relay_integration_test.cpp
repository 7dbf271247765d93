// The /ws protocol over a real socket: welcome, presence, state, command, the no-control
// fallback, malformed and oversized frames, and a reader that stalls.
#include "support/fixture.hpp"
#include "support/raw_ws.hpp"

#include <boost/asio/connect.hpp>

#include <sys/socket.h>

namespace tavelune::testing {
namespace {

using namespace std::chrono_literals;

// Long enough for a frame that is going to arrive on loopback, short enough to keep tests quick
// when checking that nothing arrives.
constexpr auto kNothingWait = 300ms;

json::object state_with(std::int64_t updated_at, json::object fields = {}) {
  fields["updatedAt"] = updated_at;
  return fields;
}

json::value state_frame(const json::object& state) {
  return json::object{{"type", "state"}, {"state", state}};
}

json::value command_frame(const char* command_json) {
  return json::object{{"type", "command"}, {"command", json::parse(command_json)}};
}

class Relay : public ServerTest {};

TEST_F(Relay, WelcomeAndPresenceFollowClientsAsTheyComeAndGo) {
  auto output = client("output");
  EXPECT_EQ(output->welcome,
            json::parse(R"({"type":"welcome","controlConnected":false,"clients":1,"state":null})"));
  auto control = client("control");
  EXPECT_EQ(as_object(control->welcome)["clients"], 1);
  // Presence is coalesced over a short window: when the control room is slow to join, the output's
  // own arrival is told first, on its own.
  auto presence = as_object(output->next_of_type("presence"));
  if (presence["controlConnected"] == false && presence["clients"] == 1)
    presence = as_object(output->next_of_type("presence"));
  EXPECT_EQ(presence["controlConnected"], true);

  auto remote = client("remote");
  presence = as_object(output->next_of_type("presence"));
  EXPECT_EQ(presence["clients"], 2);
  remote.reset();
  presence = as_object(output->next_of_type("presence"));
  EXPECT_EQ(presence["clients"], 1);
  control->close();
  presence = as_object(output->next_of_type("presence"));
  EXPECT_EQ(presence["controlConnected"], false);
  EXPECT_EQ(presence["clients"], 1);
}

TEST_F(Relay, StatesGoToEveryOtherClientAndTheNewestWaitsForLateJoiners) {
  auto control = client("control");
  auto output = client("output");
  auto remote = client("remote");
  control->send_json(state_frame(state_with(1000, {{"blackout", true}})));
  control->send_json(state_frame(state_with(2000, {{"logo", true}})));
  for (auto* reader : {output.get(), remote.get()}) {
    auto last = reader->next_matching([](const json::value& m) {
      return m.at("type") == "state" && m.at("state").at("updatedAt") == 2000;
    });
    ASSERT_TRUE(last);
    EXPECT_EQ(last->at("state"), json::value(state_with(2000, {{"logo", true}})));
  }
  EXPECT_FALSE(control->next_of_type("state", kNothingWait));  // never echoed

  auto late = client("output");
  EXPECT_EQ(late->welcome.at("state"), json::value(state_with(2000, {{"logo", true}})));
  EXPECT_EQ(json::parse(get("/api/state").body), json::value(state_with(2000, {{"logo", true}})));
}

TEST_F(Relay, CommandsReachTheControlRoom) {
  auto control = client("control");
  auto remote = client("remote");
  remote->send_json(command_frame(R"({"type":"goto","index":3})"));
  auto command = control->next_of_type("command");
  ASSERT_TRUE(command);
  EXPECT_EQ(command->at("command"), json::parse(R"({"type":"goto","index":3})"));
  EXPECT_FALSE(remote->next_of_type("command", kNothingWait));
}

TEST_F(Relay, ASecondControlRoomIsToldItIsOnStandbyAndMayTakeOver) {
  auto first = client("control");
  auto output = client("output");
  auto second = client("control");
  EXPECT_EQ(first->welcome.at("active"), true);
  EXPECT_EQ(second->welcome.at("active"), false);
  EXPECT_FALSE(output->welcome.as_object().contains("active"));

  // The first never asks for anything, as a control room that predates the field: it stays on air
  // until the second takes over.
  first->send_json(state_frame(state_with(100, {{"blackout", true}})));
  second->send_json(state_frame(state_with(200)));
  ASSERT_TRUE(output->next_of_type("state"));
  EXPECT_EQ(json::parse(get("/api/state").body).at("updatedAt"), 100);

  second->send_text(R"({"type":"takeOver"})");
  const auto told = [](bool active) {
    return [active](const json::value& m) {
      return m.at("type") == "presence" && m.at("active") == active;
    };
  };
  EXPECT_TRUE(second->next_matching(told(true)));
  EXPECT_TRUE(first->next_matching(told(false)));
  second->send_json(state_frame(state_with(300, {{"logo", true}})));
  const auto taken = output->next_of_type("state");
  ASSERT_TRUE(taken);
  EXPECT_EQ(taken->at("state").at("updatedAt"), 300);
  first->send_json(state_frame(state_with(400)));
  EXPECT_FALSE(output->next_of_type("state", kNothingWait));
  EXPECT_EQ(json::parse(get("/api/state").body).at("updatedAt"), 300);

  auto remote = client("remote");
  remote->send_json(command_frame(R"({"type":"next"})"));
  EXPECT_TRUE(second->next_of_type("command"));
  EXPECT_FALSE(first->next_of_type("command", kNothingWait));

  // The one on air closes: the other stays on standby and is told nobody is on air.
  second->close();
  EXPECT_TRUE(first->next_matching([](const json::value& m) {
    return m.at("type") == "presence" && m.at("controlConnected") == false &&
           m.at("active") == false;
  }));
  first->send_json(state_frame(state_with(500)));
  EXPECT_EQ(json::parse(get("/api/state").body).at("updatedAt"), 300);
}

TEST_F(Relay, WithNoControlRoomTheServerAppliesTheFiveSimpleCommands) {
  auto control = client("control");
  control->send_json(state_frame(state_with(
      5000,
      {{"program", json::object{{"id", "p"}}},
       {"item", json::object{{"id", "i"}}},
       {"index", 1},
       {"blackout", false},
       {"logo", false},
       {"stage",
        json::parse(
            R"({"message":"","timer":{"running":false,"startedAt":null,"elapsedMs":0}})")}})));
  // The state travels on the control room's own connection: wait until the relay keeps it.
  for (int i = 0; i < 250 && get("/api/state").body == "null"; ++i)
    std::this_thread::sleep_for(20ms);
  auto output = client("output");
  ASSERT_TRUE(output->welcome.at("state").is_object());
  control->close();
  ASSERT_TRUE(output->next_matching([](const json::value& m) {
    return m.at("type") == "presence" && m.at("controlConnected") == false;
  }));
  auto remote = client("remote");

  struct Step {
    const char* command;
    std::function<void(const json::object&)> check;
  };
  const Step steps[] = {
      {R"({"type":"blackout"})", [](const json::object& s) { EXPECT_EQ(s.at("blackout"), true); }},
      {R"({"type":"logo","on":true})",
       [](const json::object& s) { EXPECT_EQ(s.at("logo"), true); }},
      {R"({"type":"stageMessage","message":"On termine"})",
       [](const json::object& s) { EXPECT_EQ(s.at("stage").at("message"), "On termine"); }},
      {R"({"type":"timer","action":"start"})",
       [](const json::object& s) { EXPECT_EQ(s.at("stage").at("timer").at("running"), true); }},
      {R"({"type":"clear"})",
       [](const json::object& s) {
         EXPECT_TRUE(s.at("program").is_null());
         EXPECT_EQ(s.at("index"), -1);
         EXPECT_EQ(s.at("blackout"), false);
         EXPECT_EQ(s.at("logo"), false);
         EXPECT_EQ(s.at("item"), json::parse(R"({"id":"i"})"));
         EXPECT_EQ(s.at("stage").at("message"), "On termine");
       }},
  };
  std::int64_t previous = 5000;
  for (const auto& step : steps) {
    remote->send_json(command_frame(step.command));
    const auto frame = output->next_of_type("state");
    ASSERT_TRUE(frame) << step.command;
    const auto& state = frame->at("state").as_object();
    step.check(state);
    EXPECT_GE(state.at("updatedAt").to_number<std::int64_t>(), previous) << step.command;
    previous = state.at("updatedAt").to_number<std::int64_t>();
    EXPECT_TRUE(remote->next_of_type("state")) << "the sender gets the result too";
  }
  for (const char* other :
       {R"({"type":"next"})", R"({"type":"prev"})", R"({"type":"goto","index":0})",
        R"({"type":"dualLook"})", R"({"type":"bible","reference":"Jn 3:16"})"}) {
    remote->send_json(command_frame(other));
    EXPECT_FALSE(output->next_of_type("state", kNothingWait)) << other;
  }
}

TEST_F(Relay, MalformedFramesAreIgnoredWithoutClosingAnything) {
  auto control = client("control");
  auto output = client("output");
  auto remote = client("remote");
  for (const char* bad : {"not json", "[]", "null", "{\"type\":\"state\",\"state\":5}",
                          "{\"type\":\"command\",\"command\":[1]}", "{\"type\":\"launch\"}",
                          "{\"no\":\"type\"}", "{\"type\":\"hello\",\"role\":7}", "{"})
    remote->send_text(bad);
  output->send_json(state_frame(state_with(1)));  // only the control room writes the show
  remote->send_json(command_frame(R"({"type":"next"})"));
  ASSERT_TRUE(control->next_of_type("command"));
  EXPECT_FALSE(output->wait_closed(0ms));
  EXPECT_FALSE(remote->wait_closed(0ms));
  EXPECT_EQ(get("/api/state").body, "null");

  // A page that sends before its hello is not counted and cannot act.
  auto silent = std::make_unique<WsClient>(port(), "");
  silent->send_json(command_frame(R"({"type":"prev"})"));
  EXPECT_FALSE(control->next_of_type("command", kNothingWait));
}

TEST_F(Relay, ANumberOutOfADoublesRangeIsDroppedAndCounted) {
  const TempDir logs;
  const auto log = logs.path() / "stderr";
  server_ = std::make_unique<ServerProcess>(
      std::vector<std::string>{"--static", web_.path().string()}, SpawnOptions{log});
  auto control = client("control");
  auto output = client("output");
  control->send_json(state_frame(state_with(1, {{"index", 1}})));
  ASSERT_TRUE(output->next_of_type("state"));
  // Boost.JSON would read 1e400 as infinity and write it back as Infinity: no page could parse
  // its welcome any more.
  for (const char* big : {"1e400", "-1e400", "[1,{\"x\":1e999}]"}) {
    control->send_text(R"({"type":"state","state":{"updatedAt":2,"index":)" + std::string(big) +
                       "}}");
    EXPECT_FALSE(output->next_of_type("state", kNothingWait)) << big;
  }
  auto late = client("output");
  EXPECT_EQ(late->welcome.at("state").at("index"), 1);
  EXPECT_EQ(json::parse(get("/api/state").body).at("index"), 1);
  // Not JSON's limit: a tiny number rounds to zero and goes through.
  control->send_text(R"({"type":"state","state":{"updatedAt":3,"index":1e-400}})");
  EXPECT_TRUE(output->next_of_type("state"));

  const auto answer = post("/api/stage/message", R"({"message":"Bienvenue","n":1e400})");
  EXPECT_EQ(answer.status, 400u) << answer.body;
  EXPECT_FALSE(control->next_of_type("command", kNothingWait));
  server_->stop();
  const std::string printed = read_file(log);
  EXPECT_NE(printed.find("number out of range"), std::string::npos) << printed;
}

TEST_F(Relay, AnOversizedFrameClosesOnlyItsSender) {
  auto control = client("control");
  auto output = client("output");
  auto remote = client("remote");
  remote->send_text("{\"type\":\"command\",\"command\":{\"type\":\"stageMessage\",\"message\":\"" +
                    std::string(2 * 1024 * 1024, 'x') + "\"}}");
  EXPECT_TRUE(remote->wait_closed());
  // A large live item (well under the limit) still goes through.
  json::array slides;
  for (int i = 0; i < 400; ++i)
    slides.push_back(json::object{{"id", std::to_string(i)},
                                  {"label", "Couplet 1"},
                                  {"section", "verse"},
                                  {"excerpt", std::string(90, 'e')}});
  control->send_json(state_frame(state_with(7, {{"item", json::object{{"slides", slides}}}})));
  const auto big = output->next_of_type("state");
  ASSERT_TRUE(big);
  EXPECT_EQ(big->at("state").at("item").at("slides").as_array().size(), 400u);
}

TEST_F(Relay, ClosesAreAnsweredWithCodesAPeerMaySendAndBadTextIs1007) {
  const auto close_frame = [](std::string payload) { return RawWs::frame(0x8, payload); };
  const auto code = [](int c) {
    return std::string{static_cast<char>(c >> 8), static_cast<char>(c & 0xFF)};
  };
  const std::pair<std::string, std::optional<int>> cases[] = {
      {close_frame(""), 0},  // no code given, none sent back
      {close_frame(code(1000)), 1000},
      {close_frame(code(4000) + "au revoir"), 4000},
      {close_frame("\x03"), 1002},  // a 1-byte payload holds no code
      {close_frame(code(999)), 1002},
      {close_frame(code(1005)), 1002},  // codes no endpoint may put on the wire
      {close_frame(code(1006)), 1002},
      {close_frame(code(1015)), 1002},
      {close_frame(code(1000) + "\xC0\xAF"), 1007},
      {RawWs::frame(0x1, "{\"type\":\"command\",\"command\":{\"type\":\"\xFF\"}}"), 1007},
  };
  auto output = client("output");
  for (const auto& [frame, expected] : cases) {
    RawWs ws(port(), {}, RawWs::hello("remote") + frame);
    EXPECT_EQ(ws.close_code(), expected) << "after " << frame.size() << " bytes";
    EXPECT_TRUE(ws.closed_by_server(kWaitTimeout));
  }
  EXPECT_FALSE(output->wait_closed(0ms));
}

// A client that completes the handshake, says hello and then never reads again.
class StalledReader {
 public:
  explicit StalledReader(unsigned short port) : ws_(ioc_) {
    auto& socket = ws_.next_layer();
    socket.open(boost::asio::ip::tcp::v4());
    const int small = 4096;
    setsockopt(socket.native_handle(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    socket.connect({boost::asio::ip::make_address("127.0.0.1"), port});
    ws_.handshake("127.0.0.1", "/ws");
    ws_.write(boost::asio::buffer(std::string(R"({"type":"hello","role":"output"})")));
  }

 private:
  boost::asio::io_context ioc_;
  boost::beast::websocket::stream<boost::asio::ip::tcp::socket> ws_;
};

TEST_F(Relay, FramesSentWithTheUpgradeRequestAndABigBurstAllArrive) {
  // A control room whose upgrade request, hello and a megabyte of states are all waiting before
  // the relay reads anything, and which then goes quiet: the relay must read to the end without
  // waiting for another byte.
  auto output = client("output");
  std::string bytes =
      "GET /ws HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
      "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
  bytes += RawWs::frame(0x1, R"({"type":"hello","role":"control"})");
  const std::string padding(12 * 1024, 'q');
  constexpr int kStates = 80;
  for (int i = 1; i <= kStates; ++i)
    bytes += RawWs::frame(0x1, json::serialize(state_frame(state_with(i, {{"padding", padding}}))));
  boost::asio::io_context ioc;
  boost::asio::ip::tcp::socket control(ioc);
  control.connect({boost::asio::ip::make_address("127.0.0.1"), port()});
  boost::asio::write(control, boost::asio::buffer(bytes));
  EXPECT_TRUE(output->next_matching([](const json::value& m) {
    return m.at("type") == "state" && m.at("state").at("updatedAt") == kStates;
  }));
}

TEST_F(Relay, AStalledReaderNeitherDelaysOthersNorGrowsMemory) {
  auto control = client("control");
  auto output = client("output");
  StalledReader stalled(port());
  // The stalled page is in the room once presence counts it (an earlier presence may tell only the
  // output's own arrival).
  ASSERT_TRUE(output->next_matching(
      [](const json::value& m) { return m.at("type") == "presence" && m.at("clients") == 2; }));

  const std::string padding(16 * 1024, 'p');
  constexpr int kStates = 3000;  // 48 MiB of states in all
  const long rss_before = server_->rss_kib();
  for (int i = 1; i <= kStates; ++i)
    control->send_json(state_frame(state_with(i, {{"padding", padding}})));
  // The reading page keeps up and gets the last state (older ones may have coalesced away).
  const auto last = output->next_matching(
      [](const json::value& m) {
        return m.at("type") == "state" && m.at("state").at("updatedAt") == kStates;
      },
      std::chrono::seconds{20});
  ASSERT_TRUE(last);
  const long growth_kib = server_->rss_kib() - rss_before;
#if !defined(__SANITIZE_ADDRESS__)
  // (AddressSanitizer keeps freed memory in quarantine, so resident memory says nothing there.)
  EXPECT_LT(growth_kib, 16 * 1024) << "the stalled reader's queue should hold one state, not all";
#else
  (void)growth_kib;
#endif
  // And the relay still answers everyone.
  auto late = client("remote");
  EXPECT_EQ(late->welcome.at("state").at("updatedAt"), kStates);
}

}  // namespace
}  // namespace tavelune::testing
