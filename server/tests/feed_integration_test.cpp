// /api/now, /api/now.txt and the event stream /api/now/events on the real binary: they follow the
// control room's states, the commands the relay applies without it, reconnections and heartbeats;
// in the cloud, only a key of the room opens them.
#include "support/fixture.hpp"
#include "support/raw_ws.hpp"

namespace tavelune::testing {
namespace {

using namespace std::chrono_literals;
using Headers = std::vector<std::pair<std::string, std::string>>;

struct Event {
  std::string id;
  json::value data;
};

// A reader of an event stream, over a raw socket so that every byte the server sends is seen.
class EventStream {
 public:
  EventStream(unsigned short port, const std::string& target, const Headers& headers = {})
      : socket_(port) {
    std::string request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (const auto& [name, value] : headers) request += name + ": " + value + "\r\n";
    socket_.send(request + "\r\n");
  }

  // The answer's head (status line and fields), once it has come.
  std::string head(std::chrono::milliseconds timeout = kWaitTimeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (!read_head() && std::chrono::steady_clock::now() < until)
      if (!socket_.read_more(50ms)) break;
    return head_;
  }

  // The next block of the stream (an event, a comment, a retry line), without its blank line.
  std::optional<std::string> next_block(std::chrono::milliseconds timeout = kWaitTimeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    head(timeout);
    for (;;) {
      auto& in = socket_.input();
      if (const auto end = in.find("\n\n"); read_head() && end != std::string::npos) {
        std::string block = in.substr(0, end);
        in.erase(0, end + 2);
        return block;
      }
      if (std::chrono::steady_clock::now() >= until || !socket_.read_more(50ms)) {
        if (std::chrono::steady_clock::now() >= until) return std::nullopt;
      }
    }
  }

  // The next event, skipping comments and the retry line.
  std::optional<Event> next_event(std::chrono::milliseconds timeout = kWaitTimeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < until) {
      const auto block = next_block(std::chrono::duration_cast<std::chrono::milliseconds>(
          until - std::chrono::steady_clock::now()));
      if (!block) return std::nullopt;
      if (!block->starts_with("id: ")) continue;
      const auto newline = block->find('\n');
      const auto data = block->substr(newline + 1);
      if (!data.starts_with("data: ")) return std::nullopt;
      return Event{block->substr(4, newline - 4), json::parse(data.substr(6))};
    }
    return std::nullopt;
  }

  bool closed(std::chrono::milliseconds timeout = kWaitTimeout) {
    return socket_.closed_by_server(timeout);
  }

 private:
  bool read_head() {
    if (!head_.empty()) return true;
    auto& in = socket_.input();
    const auto end = in.find("\r\n\r\n");
    if (end == std::string::npos) return false;
    head_ = in.substr(0, end + 2);
    in.erase(0, end + 4);
    return true;
  }

  RawSocket socket_;
  std::string head_;
};

json::object song_state(std::int64_t updated_at, const std::string& line, bool blackout = false) {
  return json::object{
      {"program",
       {{"id", line},
        {"kind", "song"},
        {"section", "verse"},
        {"label", "Couplet 1"},
        {"text", {{"lines", json::array{line, "Ô Ressuscité"}}}}}},
      {"next", nullptr},
      {"programAt", updated_at},
      {"blackout", blackout},
      {"logo", false},
      {"item", {{"id", "i"}, {"title", "À toi la gloire"}, {"slides", json::array{}}}},
      {"index", 0},
      {"stage",
       {{"message", ""},
        {"timer", {{"running", false}, {"startedAt", nullptr}, {"elapsedMs", 0}}}}},
      {"updatedAt", updated_at}};
}

void publish(WsClient& control, const json::object& state) {
  control.send_json(json::object{{"type", "state"}, {"state", state}});
}

class Feed : public ServerTest {
 protected:
  json::value now() {
    const auto answer = get("/api/now");
    EXPECT_EQ(answer.status, 200u);
    return json::parse(answer.body);
  }
  // Waits for /api/now to show `line` as the first line on air.
  bool now_shows(const std::string& line) {
    for (int i = 0; i < 100; ++i) {
      const auto record = now();
      if (record.at("slide").is_object() &&
          record.at("slide").at("lines").at(0) == json::value(line))
        return true;
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }
};

TEST_F(Feed, NowAndItsTextFollowTheControlRoomAndTheRelaysOwnCommands) {
  const auto before = get("/api/now");
  EXPECT_EQ(before.status, 200u);
  EXPECT_EQ(before.header("access-control-allow-origin"), "*");
  EXPECT_EQ(before.header("content-type"), "application/json; charset=utf-8");
  EXPECT_EQ(json::parse(before.body).at("slide"), nullptr);
  EXPECT_EQ(get("/api/now.txt").body, "");

  auto control = client("control");
  publish(*control, song_state(1000, "À toi la gloire"));
  ASSERT_TRUE(now_shows("À toi la gloire"));
  EXPECT_EQ(now().at("item"), json::parse(R"({"title": "À toi la gloire", "kind": "song"})"));
  const auto text = get("/api/now.txt");
  EXPECT_EQ(text.header("content-type"), "text/plain; charset=utf-8");
  EXPECT_EQ(text.header("access-control-allow-origin"), "*");
  EXPECT_EQ(text.body, "À toi la gloire\nÔ Ressuscité");

  // A command goes to the control room; the record moves only with the state it publishes.
  EXPECT_EQ(post("/api/blackout").status, 200u);
  ASSERT_TRUE(control->next_of_type("command"));
  EXPECT_EQ(now().at("blackout"), false);
  publish(*control, song_state(2000, "À toi la gloire", true));
  for (int i = 0; i < 100 && now().at("blackout") != true; ++i) std::this_thread::sleep_for(20ms);
  EXPECT_EQ(now().at("blackout"), true);
  EXPECT_EQ(get("/api/now.txt").body, "");

  // Without the control room, the relay's own commands act on its kept state.
  control->close();
  control.reset();
  for (int i = 0; i < 100; ++i) {
    if (post("/api/blackout", R"({"on": false})").status == 200 && now().at("blackout") == false)
      break;
    std::this_thread::sleep_for(20ms);
  }
  EXPECT_EQ(now().at("blackout"), false);
  EXPECT_EQ(post("/api/clear").status, 200u);
  EXPECT_EQ(now().at("slide"), nullptr);
  EXPECT_EQ(now().at("item"), nullptr);
  EXPECT_EQ(post("/api/now").status, 405u);
}

TEST_F(Feed, TheEventStreamSendsTheCurrentRecordAtOnceThenOneEventPerChange) {
  auto control = client("control");
  publish(*control, song_state(1000, "Premier"));
  ASSERT_TRUE(now_shows("Premier"));

  EventStream stream(port(), "/api/now/events");
  const auto head = stream.head();
  EXPECT_TRUE(head.starts_with("HTTP/1.1 200 ")) << head;
  EXPECT_NE(head.find("Content-Type: text/event-stream; charset=utf-8"), std::string::npos);
  EXPECT_NE(head.find("Access-Control-Allow-Origin: *"), std::string::npos);
  EXPECT_EQ(stream.next_block(), "retry: 2000");
  const auto first = stream.next_event();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->data, now());
  EXPECT_EQ(first->data.at("slide").at("lines").at(0), "Premier");

  publish(*control, song_state(2000, "Deuxième"));
  const auto second = stream.next_event();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->data.at("slide").at("lines").at(0), "Deuxième");
  EXPECT_NE(second->id, first->id);
  // A state that changes nothing of the record (re-sent, another background) makes no event.
  auto same = song_state(3000, "Deuxième");
  same["background"] = json::object{{"type", "color"}, {"color", "#000"}};
  publish(*control, same);

  // The relay's own commands, once the control room is gone, reach the stream too.
  control->close();
  control.reset();
  for (int i = 0; i < 100 && post("/api/logo", R"({"on": true})").status != 200; ++i)
    std::this_thread::sleep_for(20ms);
  const auto third = stream.next_event();
  ASSERT_TRUE(third);
  EXPECT_EQ(third->data.at("logo"), true);
  EXPECT_EQ(third->data.at("slide").at("lines").at(0), "Deuxième");
  EXPECT_FALSE(stream.next_event(300ms));
}

TEST_F(Feed, AReconnectionWithLastEventIdGetsTheNewestRecordAtOnce) {
  auto control = client("control");
  publish(*control, song_state(1000, "Premier"));
  ASSERT_TRUE(now_shows("Premier"));
  std::string seen;
  {
    EventStream stream(port(), "/api/now/events");
    const auto event = stream.next_event();
    ASSERT_TRUE(event);
    seen = event->id;
  }
  // Up to date: the record comes again at once, with the same id.
  {
    EventStream stream(port(), "/api/now/events", {{"Last-Event-ID", seen}});
    const auto event = stream.next_event();
    ASSERT_TRUE(event);
    EXPECT_EQ(event->id, seen);
  }
  // Changes were missed while away: only the newest record comes, at once.
  publish(*control, song_state(2000, "Deuxième"));
  publish(*control, song_state(3000, "Troisième"));
  ASSERT_TRUE(now_shows("Troisième"));
  EventStream stream(port(), "/api/now/events", {{"Last-Event-ID", seen}});
  const auto event = stream.next_event();
  ASSERT_TRUE(event);
  EXPECT_NE(event->id, seen);
  EXPECT_EQ(event->data.at("slide").at("lines").at(0), "Troisième");
  EXPECT_FALSE(stream.next_event(300ms));
}

TEST_F(Feed, AStreamThatJoinedAfterAChangeNobodyFollowedStillGetsTheNextOne) {
  auto control = client("control");
  publish(*control, song_state(1000, "Premier"));
  {
    EventStream first(port(), "/api/now/events");
    ASSERT_TRUE(first.next_event());
    publish(*control, song_state(2000, "Deuxième"));
    ASSERT_TRUE(first.next_event());
  }
  std::this_thread::sleep_for(200ms);  // the relay sees the stream end
  // While nobody follows, the screens go back to the first slide and on to a third.
  publish(*control, song_state(3000, "Premier"));
  publish(*control, song_state(4000, "Troisième"));
  ASSERT_TRUE(now_shows("Troisième"));
  EventStream late(port(), "/api/now/events");
  const auto joined = late.next_event();
  ASSERT_TRUE(joined);
  EXPECT_EQ(joined->data.at("slide").at("lines").at(0), "Troisième");
  // Back to the second slide: the record the last stream was sent, but not the one this one has.
  publish(*control, song_state(5000, "Deuxième"));
  const auto back = late.next_event();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->data.at("slide").at("lines").at(0), "Deuxième");
}

TEST_F(Feed, AReaderThatStopsReadingGetsOnlyTheNewestRecordAndHoldsUpNobody) {
  auto control = client("control");
  EventStream stalled(port(), "/api/now/events");
  EventStream reader(port(), "/api/now/events");
  ASSERT_TRUE(stalled.next_event());
  ASSERT_TRUE(reader.next_event());
  // Far more than the sockets' buffers hold: a queue that kept every record would hand them all
  // over once the stalled reader reads again.
  constexpr int kStates = 200;
  const std::string padding(200'000, 'x');
  for (int i = 1; i <= kStates; ++i) {
    auto state = song_state(1000 + i, std::to_string(i));
    state["program"].as_object()["text"].as_object()["lines"].as_array().emplace_back(padding);
    publish(*control, state);
  }
  std::optional<Event> last;
  for (auto event = reader.next_event(); event; event = reader.next_event(500ms)) last = event;
  ASSERT_TRUE(last);
  EXPECT_EQ(last->data.at("slide").at("lines").at(0), json::value(std::to_string(kStates)));

  int received = 0;
  for (auto event = stalled.next_event(); event; event = stalled.next_event(500ms)) {
    ++received;
    last = event;
  }
  EXPECT_EQ(last->data.at("slide").at("lines").at(0), json::value(std::to_string(kStates)));
  EXPECT_LT(received, kStates / 2);
}

TEST_F(Feed, AQuietStreamGetsAHeartbeatComment) {
  restart({}, {{"TAVELUNE_FEED_HEARTBEAT_MS", "200"}});
  EventStream stream(port(), "/api/now/events");
  ASSERT_TRUE(stream.next_event());
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(stream.next_block(3s), ":");
  EXPECT_GE(std::chrono::steady_clock::now() - started, 150ms);
  EXPECT_EQ(stream.next_block(3s), ":");
  EXPECT_FALSE(stream.closed(100ms));
}

// In the cloud, each room's feed needs one of its keys.
class CloudFeed : public ServerTest {
 protected:
  void SetUp() override {
    write_file(web_.path() / "index.html", kIndexHtml);
    start({"--cloud"});
  }
  struct Keys {
    std::string id, control, remote, view;
  };
  Keys create() {
    const auto answer =
        post("/api/rooms", R"({"name": "Culte"})", {{"content-type", "application/json"}});
    EXPECT_EQ(answer.status, 200u) << answer.body;
    const auto body = json::parse(answer.body);
    const auto& keys = body.at("keys");
    return Keys{std::string(body.at("id").as_string()), std::string(keys.at("control").as_string()),
                std::string(keys.at("remote").as_string()),
                std::string(keys.at("view").as_string())};
  }
  static Headers bearer(const std::string& key) { return {{"authorization", "Bearer " + key}}; }
  static unsigned stream_status(EventStream& stream) {
    const auto head = stream.head();
    return head.size() > 12 ? static_cast<unsigned>(std::stoi(head.substr(9, 3))) : 0;
  }
};

TEST_F(CloudFeed, OnlyAKeyOfTheRoomOpensItsFeed) {
  const auto room = create();
  const auto other = create();
  for (const auto* route : {"/now", "/now.txt"}) {
    const std::string path = "/api/r/" + room.id + route;
    EXPECT_EQ(get(path).status, 401u) << route;
    EXPECT_EQ(get(path, bearer(other.view)).status, 401u) << route;
    EXPECT_EQ(get(path, bearer(other.control)).status, 401u) << route;
    for (const auto& key : {room.view, room.remote, room.control})
      EXPECT_EQ(get(path, bearer(key)).status, 200u) << route;
  }
  EXPECT_EQ(get("/api/r/" + other.id.substr(0, 4) + "zz/now", bearer(room.view)).status, 404u);
  EXPECT_EQ(get("/api/now").status, 404u);  // the local relay's routes do not exist here

  const std::string events = "/api/r/" + room.id + "/now/events";
  EventStream without(port(), events);
  EXPECT_EQ(stream_status(without), 401u);
  EXPECT_TRUE(without.closed());
  EventStream foreign(port(), events, bearer(other.view));
  EXPECT_EQ(stream_status(foreign), 401u);

  auto control = std::make_unique<WsClient>(port(), "control", "/ws?room=" + room.id, room.control);
  publish(*control, song_state(1000, "Chez nous"));
  EventStream stream(port(), events, bearer(room.view));
  EXPECT_EQ(stream_status(stream), 200u);
  std::optional<Event> event;
  for (int i = 0; i < 20; ++i) {
    event = stream.next_event();
    if (!event || event->data.at("slide").is_object()) break;
  }
  ASSERT_TRUE(event);
  EXPECT_EQ(event->data.at("slide").at("lines").at(0), "Chez nous");
  EXPECT_EQ(json::parse(get("/api/r/" + room.id + "/now", bearer(room.view)).body), event->data);
  // The other room's feed shows nothing of this one.
  EXPECT_EQ(json::parse(get("/api/r/" + other.id + "/now", bearer(other.view)).body).at("slide"),
            nullptr);
}

TEST_F(CloudFeed, RotationEndsTheStreamsOfTheOldViewKey) {
  const auto room = create();
  const std::string events = "/api/r/" + room.id + "/now/events";
  EventStream viewer(port(), events, bearer(room.view));
  EventStream owner(port(), events, bearer(room.control));
  ASSERT_TRUE(viewer.next_event());
  ASSERT_TRUE(owner.next_event());
  const auto rotated = post("/api/r/" + room.id + "/rotate", "{}", bearer(room.control));
  ASSERT_EQ(rotated.status, 200u) << rotated.body;
  EXPECT_TRUE(viewer.closed());
  EXPECT_FALSE(owner.closed(300ms));
  EventStream again(port(), events, bearer(room.view));
  EXPECT_EQ(stream_status(again), 401u);
  const std::string new_view(json::parse(rotated.body).at("keys").at("view").as_string());
  EventStream renewed(port(), events, bearer(new_view));
  EXPECT_EQ(stream_status(renewed), 200u);
}

}  // namespace
}  // namespace tavelune::testing
