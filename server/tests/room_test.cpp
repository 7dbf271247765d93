/*
 * Drives a Room with in-memory peers and checks which frames each peer gets, which state the room
 * keeps and who is on air. Frames go in as JSON text through receive, or as calls such as command,
 * and come out in the list each FakePeer records, where of_type picks them by type. The fixtures
 * replace the clock and the scheduler, so tasks the room schedules, such as presence broadcasts
 * and answer timeouts, run only when a test runs the queue. A peer has to say hello before its
 * frames count, and the queue has to run before a presence frame can be checked. Further fixtures
 * add a link to other instances, or a gate that decides on the key in the hello.
 */
#include "relay/room.hpp"

#include <gtest/gtest.h>

#include <boost/json.hpp>

namespace tavelune::relay {
namespace {

namespace json = boost::json;

// Keeps what the room sends instead of writing it to a socket, so a test can look at the frames in
// the order they arrived.
class FakePeer : public Peer {
 public:
  // The payload is stored as a string of its own, which allows byte-for-byte comparison later and
  // does not depend on how long the frame lives.
  void deliver(Outbound frame) override { received.emplace_back(frame.text->payload()); }
  void refuse(std::uint16_t code) override { refused_with = code; }
  std::vector<std::string> received;
  // Zero stands for "never refused"; the gated tests compare against it to show that a page was
  // left connected.
  std::uint16_t refused_with = 0;

  // Parses every frame received so far, so each one must be a JSON object with a string "type", or
  // the test fails here. Arrival order is kept, which is why callers may take back() as the latest
  // frame of a type.
  std::vector<json::value> of_type(std::string_view type) const {
    std::vector<json::value> out;
    for (const auto& text : received) {
      auto value = json::parse(text);
      if (value.as_object()["type"].as_string() == type) out.push_back(value);
    }
    return out;
  }
};

class RoomTest : public ::testing::Test {
 protected:
  // The clock lambda reads the member at each call, so a test can move time by assigning to now.
  // The requested delay is dropped: order in the queue is all that counts.
  RoomTest()
      : room([this] { return now; },
             [this](std::chrono::milliseconds, std::function<void()> task) {
               // Queued and not run on the spot, so a scheduled task never runs inside the room
               // call that scheduled it, and several joins can pile up before one flush.
               pending.push_back(std::move(task));
             }) {}

  // The role is pasted into the JSON without escaping, so it must be a plain word. The caller's
  // shared pointer keeps the peer alive, and its received[0] is the welcome.
  std::shared_ptr<FakePeer> join(const std::string& role) {
    auto peer = std::make_shared<FakePeer>();
    room.receive(peer, R"({"type":"hello","role":")" + role + R"("})");
    return peer;
  }
  // The queue is moved out before the loop, so a task that schedules another one appends to the
  // fresh list. That new task waits for the next flush and cannot disturb the iteration.
  void flush() {
    auto tasks = std::move(pending);
    pending.clear();
    for (auto& task : tasks) task();
  }
  // Tests compare this text byte for byte, so key order and the lack of spaces matter.
  // state_text(8) gives {"type":"state","state":{"updatedAt":8,"blackout":false}}, and state_json
  // is then expected to be the inner object alone.
  static std::string state_text(int updated_at, bool blackout = false) {
    return R"({"type":"state","state":{"updatedAt":)" + std::to_string(updated_at) +
           R"(,"blackout":)" + (blackout ? "true" : "false") + "}}";
  }

  // Both this and pending stand before room, because members are built in order of declaration and
  // destroyed in reverse: the room's lambdas refer to them for as long as it exists.
  std::int64_t now = 50'000;
  std::vector<std::function<void()>> pending;
  Room room;
};

TEST_F(RoomTest, WelcomeBeforeAnyStateCarriesNullAndTheFigures) {
  auto output = join("output");
  ASSERT_EQ(output->received.size(), 1u);
  // Comparing parsed values makes key order irrelevant, while still failing on any extra field in
  // an output page's welcome.
  EXPECT_EQ(json::parse(output->received[0]),
            json::parse(R"({"type":"welcome","controlConnected":false,"clients":1,"state":null})"));
  auto control = join("control");
  // The control room is not counted among the clients.
  EXPECT_EQ(json::parse(control->received[0]).as_object()["clients"], 1);
  // The welcome already takes its receiver into account: the room had no control room until this
  // very hello.
  EXPECT_EQ(json::parse(control->received[0]).as_object()["controlConnected"], true);
}

TEST_F(RoomTest, PresenceIsCoalescedAndSentOnlyWhenFiguresChange) {
  auto a = join("output");
  auto b = join("remote");
  auto c = join("output");
  EXPECT_EQ(pending.size(), 1u);  // one flush scheduled for the whole burst
  flush();
  const auto presence = a->of_type("presence");
  ASSERT_EQ(presence.size(), 1u);
  // Outputs and remotes both count as clients, so output, remote and output make 3.
  EXPECT_EQ(presence[0],
            json::parse(R"({"type":"presence","controlConnected":false,"clients":3})"));
  // The last page to join gets the presence as well, although its welcome had already told it the
  // figures.
  EXPECT_EQ(c->of_type("presence").size(), 1u);

  // A page that comes and goes within one window changes nothing.
  auto d = join("output");
  // The count goes from 3 to 4 and back to 3 before the flush. The figures then equal the last
  // ones sent, so no frame goes out.
  room.leave(d.get());
  flush();
  EXPECT_EQ(a->of_type("presence").size(), 1u);

  room.leave(b.get());
  flush();
  EXPECT_EQ(a->of_type("presence").back(),
            json::parse(R"({"type":"presence","controlConnected":false,"clients":2})"));
}

TEST_F(RoomTest, StatesAreKeptAndForwardedUnchangedButNotEchoed) {
  auto control = join("control");
  auto output = join("output");
  // The uneven spacing and the unknown "odd" key would not both survive parsing and writing out
  // again, so an equal string shows that the original text was passed on.
  const std::string text = R"({"type":"state", "state":{"updatedAt":7,"odd":  [1,2]}})";
  room.receive(control, text);
  ASSERT_EQ(output->of_type("state").size(), 1u);
  EXPECT_EQ(output->received.back(), text);  // byte for byte
  EXPECT_TRUE(control->of_type("state").empty());

  room.receive(control, state_text(8));
  auto late = join("remote");
  EXPECT_EQ(json::parse(late->received[0]).as_object()["state"],
            json::parse(R"({"updatedAt":8,"blackout":false})"));
  // Only the value of "state" is kept, without the surrounding frame.
  EXPECT_EQ(*room.state_json(), R"({"updatedAt":8,"blackout":false})");
}

TEST_F(RoomTest, AFanOutServesPagesInTheOrderTheySaidHello) {
  // Each page notes its number in one shared log when a state reaches it.
  struct OrderedPeer : FakePeer {
    OrderedPeer(std::vector<int>& into, int page) : log(into), number(page) {}
    // Does not call the base method, so received stays empty for these pages; welcomes and
    // presence frames leave no trace in the log.
    void deliver(Outbound frame) override {
      if (frame.kind == FrameKind::state) log.push_back(number);
    }
    std::vector<int>& log;
    int number;
  };
  std::vector<int> log;
  auto control = join("control");
  // Owns every page for the whole test. Since pages are added in number order, index and number
  // agree for the first 200, which the leave calls below rely on.
  std::vector<std::shared_ptr<OrderedPeer>> pages;
  const auto add = [&](int number) {
    pages.push_back(std::make_shared<OrderedPeer>(log, number));
    room.receive(pages.back(), R"({"type":"hello","role":"output"})");
  };
  // With this many pages, an order that came from addresses or hashes would hardly match the hello
  // order by chance.
  for (int number = 0; number < 200; ++number) add(number);
  // Pages that leave lose their place; one that comes back is served after those still there.
  for (int number : {0, 57, 199, 120}) room.leave(pages[static_cast<std::size_t>(number)].get());
  // This is a new peer object with the old number, stored at index 200. Its hello is the latest,
  // so it must be served last.
  add(57);
  room.receive(control, state_text(1));
  // Pages 0 and 199 fall outside the loop's bounds, and 57 and 120 are skipped, which leaves 196
  // numbers. With 57 added again at the end, the log must hold 197 entries.
  std::vector<int> expected;
  for (int number = 1; number < 199; ++number)
    if (number != 57 && number != 120) expected.push_back(number);
  expected.push_back(57);
  EXPECT_EQ(log, expected);
}

TEST_F(RoomTest, OnlyTheFirstControlRoomWritesTheShow) {
  auto first = join("control");
  auto output = join("output");
  room.receive(first, state_text(10, true));
  auto second = join("control");
  EXPECT_EQ(json::parse(second->received[0]).as_object()["state"].as_object()["blackout"], true);
  // The second control room's start-up publish must not replace the show.
  room.receive(second, state_text(99));
  // The refused state carries stamp 99 against the kept 10, so it is turned down for coming from a
  // standby and not for being old.
  EXPECT_EQ(output->of_type("state").size(), 1u);
  EXPECT_EQ(*room.state_json(), R"({"updatedAt":10,"blackout":true})");
  // Commands go to the one on air only, including those the second one sends.
  auto remote = join("remote");
  room.receive(remote, R"({"type":"command","command":{"type":"next"}})");
  room.receive(second, R"({"type":"command","command":{"type":"prev"}})");
  // One command came from the remote and one from the standby, which shows that a standby's
  // commands are forwarded like those of other pages.
  EXPECT_EQ(first->of_type("command").size(), 2u);
  EXPECT_TRUE(second->of_type("command").empty());
  // When the first leaves, the second does not take over by itself.
  room.leave(first.get());
  room.receive(second, state_text(100));
  EXPECT_EQ(output->of_type("state").size(), 1u);
  // The same state text is sent before and after this request, so the request alone explains why
  // the second attempt gets through.
  room.receive(second, R"({"type":"takeOver"})");
  room.receive(second, state_text(100));
  EXPECT_EQ(output->of_type("state").size(), 2u);
  room.receive(remote, R"({"type":"command","command":{"type":"next"}})");
  EXPECT_EQ(second->of_type("command").size(), 1u);
}

TEST_F(RoomTest, ControlRoomsAreToldWhichOneIsOnAirAndAStandbyMayTakeOver) {
  auto first = join("control");
  auto output = join("output");
  auto second = join("control");
  // at() throws when the field is missing, so a control room's frame without "active" fails the
  // test instead of passing as false.
  const auto active_of = [](const json::value& frame) { return frame.at("active"); };
  EXPECT_EQ(active_of(json::parse(first->received[0])), true);
  EXPECT_EQ(active_of(json::parse(second->received[0])), false);
  EXPECT_FALSE(json::parse(output->received[0]).as_object().contains("active"));
  // Brings out the presence frames caused by the joins, so that the counts taken below start from
  // a quiet room.
  flush();
  EXPECT_EQ(active_of(first->of_type("presence").back()), true);
  EXPECT_EQ(active_of(second->of_type("presence").back()), false);
  EXPECT_FALSE(output->of_type("presence").back().as_object().contains("active"));

  // Only control rooms may take over, and asking while on air changes nothing.
  const auto presences = [&] { return first->of_type("presence").size(); };
  const auto before = presences();
  room.receive(output, R"({"type":"takeOver"})");
  room.receive(first, R"({"type":"takeOver"})");
  flush();
  // Had either request scheduled a broadcast, the flush would have delivered it and this count
  // would have grown.
  EXPECT_EQ(presences(), before);

  // Control connected and one client are true before and after this step. Comparing the figures
  // alone would suppress the broadcast, so the change of who is on air has to trigger it by
  // itself.
  room.receive(second, R"({"type":"takeOver"})");
  flush();
  EXPECT_EQ(active_of(first->of_type("presence").back()), false);
  EXPECT_EQ(active_of(second->of_type("presence").back()), true);
  // The screens hear of it too (same figures), without the control rooms' field.
  EXPECT_EQ(output->of_type("presence").back(),
            json::parse(R"({"type":"presence","controlConnected":true,"clients":1})"));

  // States and commands now follow the one on air.
  room.receive(first, state_text(10));
  room.receive(second, state_text(11, true));
  EXPECT_EQ(*room.state_json(), R"({"updatedAt":11,"blackout":true})");
  // Two states were sent and one arrived: the frame from the control room that lost its place was
  // dropped before the fan-out.
  EXPECT_EQ(output->of_type("state").size(), 1u);
  room.receive(output, R"({"type":"command","command":{"type":"next"}})");
  EXPECT_EQ(second->of_type("command").size(), 1u);
  EXPECT_TRUE(first->of_type("command").empty());
  // A newcomer waits behind the one on air.
  auto third = join("control");
  EXPECT_EQ(active_of(json::parse(third->received[0])), false);
}

TEST_F(RoomTest, WhenTheOneOnAirLeavesNoStandbyIsPutOnAirUnasked) {
  auto first = join("control");
  auto second = join("control");
  auto remote = join("remote");
  auto output = join("output");
  room.receive(first, state_text(10));
  room.leave(first.get());
  flush();
  // The standby hears that nobody is on air, and stays on standby.
  EXPECT_EQ(
      second->of_type("presence").back(),
      json::parse(R"({"type":"presence","controlConnected":false,"clients":2,"active":false})"));
  EXPECT_EQ(remote->of_type("presence").back(),
            json::parse(R"({"type":"presence","controlConnected":false,"clients":2})"));
  // Stamp 20 is newer than the kept 10, so only the sender's standby role can explain why the kept
  // state below is unchanged.
  room.receive(second, state_text(20, true));
  EXPECT_EQ(*room.state_json(), R"({"updatedAt":10,"blackout":false})");
  // Meanwhile the relay applies the simple commands itself, as with no control room at all.
  room.receive(remote, R"({"type":"command","command":{"type":"blackout","on":true}})");
  EXPECT_TRUE(second->of_type("command").empty());
  EXPECT_EQ(json::parse(*room.state_json()).at("blackout"), true);

  // A control room that joins now (the first one reloaded) is the one on air; the standby stays.
  auto back = join("control");
  // The place on air was free, so the newcomer gets it at its hello. Having waited longer gives
  // the standby no claim to it.
  EXPECT_EQ(json::parse(back->received[0]).at("active"), true);
  flush();
  EXPECT_EQ(second->of_type("presence").back().at("active"), false);
  EXPECT_EQ(second->of_type("presence").back().at("controlConnected"), true);
  room.receive(remote, R"({"type":"command","command":{"type":"next"}})");
  EXPECT_EQ(back->of_type("command").size(), 1u);
}

TEST_F(RoomTest, TheLiveItemOfTheOneOnAirReachesTheOtherControlRoomsOnly) {
  auto first = join("control");
  auto output = join("output");
  auto second = join("control");
  const std::string item = R"({"type":"liveItem","item":{"id":"chant","slides":[]}})";
  // Sent before any valid item, so if it were accepted it would show up as an extra liveItem frame
  // in the counts below.
  room.receive(second, R"({"type":"liveItem","item":{"id":"ignored"}})");  // not on air
  room.receive(output, R"({"type":"liveItem","item":{"id":"ignored"}})");
  room.receive(first, item);
  ASSERT_EQ(second->of_type("liveItem").size(), 1u);
  EXPECT_EQ(second->received.back(), item);
  EXPECT_TRUE(output->of_type("liveItem").empty());
  EXPECT_TRUE(first->of_type("liveItem").empty());
  // A control room that joins later gets it right after its welcome.
  auto third = join("control");
  // Exactly two frames, with the welcome first. No flush has run, so no presence frame can slip in
  // between.
  ASSERT_EQ(third->received.size(), 2u);
  EXPECT_EQ(json::parse(third->received[0]).at("type"), "welcome");
  EXPECT_EQ(third->received[1], item);
  EXPECT_TRUE(join("output")->of_type("liveItem").empty());
}

TEST_F(RoomTest, EachRoomHasItsOwnControlRoomOnAir) {
  // Shares the fixture's clock and queue, so a single flush runs the scheduled tasks of both
  // rooms.
  Room other([this] { return now; },
             [this](std::chrono::milliseconds, std::function<void()> task) {
               pending.push_back(std::move(task));
             });
  auto here_first = join("control");
  auto here_second = join("control");
  auto there = std::make_shared<FakePeer>();
  other.receive(there, R"({"type":"hello","role":"control"})");
  EXPECT_EQ(json::parse(there->received[0]).at("active"), true);
  room.receive(here_second, R"({"type":"takeOver"})");
  flush();
  EXPECT_EQ(here_first->of_type("presence").back().at("active"), false);
  // The takeover in the first room leaves this one alone: its control room still hears that it is
  // on air.
  EXPECT_EQ(there->of_type("presence").back().at("active"), true);
  other.receive(there, state_text(5));
  EXPECT_EQ(*other.state_json(), R"({"updatedAt":5,"blackout":false})");
  // The state published in the other room must not appear here; no state was ever sent to this
  // room.
  EXPECT_FALSE(room.state_json());
}

TEST_F(RoomTest, CommandsReachTheControlRoomAsSent) {
  auto control = join("control");
  auto remote = join("remote");
  const std::string text = R"({"type":"command","command":{"type":"goto","index":2}})";
  room.receive(remote, text);
  ASSERT_EQ(control->of_type("command").size(), 1u);
  EXPECT_EQ(control->received.back(), text);
  // This goes in through the direct call and not through a peer's frame, so there is no original
  // text to pass on and the room has to write the frame itself.
  live::Command command;
  command.type = live::CommandType::bible;
  command.reference = "Jn 3:16";
  EXPECT_EQ(room.command(command), CommandOutcome::forwarded);
  // Only the fields that were set are written: a bible command with a reference carries no index
  // or "on".
  EXPECT_EQ(control->of_type("command").back().as_object()["command"],
            json::parse(R"({"type":"bible","reference":"Jn 3:16"})"));
}

TEST_F(RoomTest, AForwardedCommandMayWaitForTheControlRoomsAnswer) {
  auto control = join("control");
  auto standby = join("control");
  std::vector<std::optional<CommandAnswer>> answers;
  live::Command command;
  command.type = live::CommandType::bible;
  command.reference = "Xyz 3:16";
  // An empty optional means that the wait ended without an answer, so the list records both
  // answers and timeouts, in order.
  const auto record = [&answers](std::optional<CommandAnswer> answer) {
    answers.push_back(std::move(answer));
  };
  EXPECT_EQ(room.command(command, record), CommandOutcome::forwarded);
  const auto forwarded = control->of_type("command").back();
  ASSERT_TRUE(forwarded.as_object().contains("answerId"));
  // The id is read back from the forwarded frame and pasted into the answers below, so the test
  // does not depend on how the room numbers its questions.
  const auto id = std::to_string(forwarded.at("answerId").as_int64());

  // Only a control room's answer of that id counts, once.
  auto remote = join("remote");
  room.receive(remote, R"({"type":"commandAnswer","answerId":)" + id + R"(,"ok":true})");
  // The right sender with an id that nobody waits for; the frame from the remote before it had the
  // right id but the wrong sender.
  room.receive(control, R"({"type":"commandAnswer","answerId":999,"ok":true})");
  EXPECT_TRUE(answers.empty());
  room.receive(control, R"({"type":"commandAnswer","answerId":)" + id +
                            R"(,"ok":false,"error":"Référence non reconnue"})");
  // A repeat for an id already answered, with the opposite result. If it counted, the list would
  // hold two entries.
  room.receive(control, R"({"type":"commandAnswer","answerId":)" + id + R"(,"ok":true})");
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_FALSE(answers[0]->ok);
  EXPECT_EQ(answers[0]->error, "Référence non reconnue");

  // An answer that never comes ends the wait with nothing; one without a callback asks none.
  EXPECT_EQ(room.command(command, record), CommandOutcome::forwarded);
  // Nothing was flushed before this, so whatever the first command scheduled runs here too. A
  // count of two and not three shows that a wait already answered does not end a second time.
  flush();
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_FALSE(answers[1]);
  EXPECT_EQ(room.command(command), CommandOutcome::forwarded);
  EXPECT_FALSE(control->of_type("command").back().as_object().contains("answerId"));
  EXPECT_TRUE(standby->of_type("command").empty());
}

TEST_F(RoomTest, WithoutControlTheFiveSimpleCommandsActAndReachEveryone) {
  auto control = join("control");
  // The stamp 60000 lies ahead of the fixture's clock at 50000, which sets up the check on the
  // stamp below.
  room.receive(
      control,
      R"({"type":"state","state":{"updatedAt":60000,"blackout":false,"item":{"id":"i"},"index":2,"program":{"id":"p"}}})");
  room.leave(control.get());
  auto remote = join("remote");
  auto output = join("output");

  room.receive(remote, R"({"type":"command","command":{"type":"blackout"}})");
  auto state = output->of_type("state").back().as_object()["state"].as_object();
  EXPECT_EQ(state["blackout"], true);
  // The new stamp is the larger of the clock and the previous stamp: 50000 against 60000 keeps
  // 60000. Once the clock is moved to 70000, the next command is stamped 70000.
  EXPECT_EQ(state["updatedAt"], 60000);            // never below the previous stamp
  EXPECT_EQ(remote->of_type("state").size(), 1u);  // the sender gets the result too

  now = 70'000;
  room.receive(remote, R"({"type":"command","command":{"type":"timer","action":"start"}})");
  state = output->of_type("state").back().as_object()["state"].as_object();
  // startedAt is taken from the room's clock, not from the command, which carries no time.
  EXPECT_EQ(state["stage"].as_object()["timer"],
            json::parse(R"({"running":true,"startedAt":70000,"elapsedMs":0})"));
  EXPECT_EQ(state["updatedAt"], 70000);

  room.receive(remote, R"({"type":"command","command":{"type":"stageMessage","message":"Fin"}})");
  room.receive(remote, R"({"type":"command","command":{"type":"logo","on":true}})");
  room.receive(remote, R"({"type":"command","command":{"type":"clear"}})");
  state = output->of_type("state").back().as_object()["state"].as_object();
  EXPECT_EQ(state["stage"].as_object()["message"], "Fin");
  // The logo was switched on by the command just before, so false here is the work of clear. Clear
  // also empties the program but leaves the item as it was.
  EXPECT_EQ(state["logo"], false);
  EXPECT_TRUE(state["program"].is_null());
  EXPECT_EQ(state["item"], json::parse(R"({"id":"i"})"));
  // One frame for each command applied: blackout, timer, stageMessage, logo and clear.
  EXPECT_EQ(output->of_type("state").size(), 5u);

  // Counts frames of every type, so a rejected command may not cause any traffic at all to this
  // page.
  const auto before = output->received.size();
  // The first three need a control room and none is there. The last is a simple command, but its
  // "on" is a string and not a boolean.
  for (const char* text : {R"({"type":"command","command":{"type":"next"}})",
                           R"({"type":"command","command":{"type":"goto","index":1}})",
                           R"({"type":"command","command":{"type":"dualLook"}})",
                           R"({"type":"command","command":{"type":"blackout","on":"yes"}})"})
    room.receive(remote, text);
  EXPECT_EQ(output->received.size(), before);
}

TEST_F(RoomTest, ASimpleCommandBeforeAnyStateStartsFromTheDefaults) {
  auto output = join("output");
  live::Command command;
  command.type = live::CommandType::logo;
  EXPECT_EQ(room.command(command), CommandOutcome::applied);
  const auto state = json::parse(*room.state_json()).as_object();
  EXPECT_EQ(state.at("logo"), true);
  // No state was ever published, so the brand can only come from the room's own defaults.
  EXPECT_EQ(state.at("brand"), json::parse(R"({"name":"TaveluneLive","tagline":"Bienvenue"})"));
  EXPECT_EQ(state.at("updatedAt"), now);
  command.type = live::CommandType::next;
  // Next is not among the commands the room can apply itself, and there is no control room here or
  // elsewhere to forward it to.
  EXPECT_EQ(room.command(command), CommandOutcome::ignored);
}

TEST_F(RoomTest, MalformedFramesAndFramesBeforeHelloAreIgnored) {
  auto stranger = std::make_shared<FakePeer>();
  room.receive(stranger, R"({"type":"command","command":{"type":"blackout"}})");
  EXPECT_FALSE(room.state_json());
  auto control = join("control");
  auto output = join("output");
  // These come from the control room on air, whose well-formed states would be accepted, so each
  // frame is dropped for its content and not for its sender. An exception escaping from receive
  // would also fail the test.
  for (const char* text :
       {"not json", "[1,2]", "42", R"({"type":"warp"})", R"({"type":"state","state":[1]})",
        R"({"type":"state","state":"x"})", R"({"type":"command","command":"next"})",
        R"({"type":"hello","role":"admin"})", R"({"type":"state"})", ""})
    room.receive(control, text);
  EXPECT_TRUE(output->of_type("state").empty());
  EXPECT_TRUE(control->of_type("command").empty());
  // An output page cannot write the show.
  room.receive(output, state_text(5));
  EXPECT_FALSE(room.state_json());
  // A second hello on a connection does not change its role.
  room.receive(output, R"({"type":"hello","role":"control"})");
  // One client shows that the output kept its role: as a control room it would no longer be
  // counted, and the figure would be 0.
  EXPECT_EQ(room.figures(), (Figures{true, 1}));
}

// The room as one instance of several sharing it: what it tells the others through its link.
class FakeLink : public RoomLink {
 public:
  // Stores the whole frame, envelope included, whereas the command callback below gets the bare
  // command object.
  void state_changed(const FramePtr& frame) override { states.emplace_back(frame->payload()); }
  void command_elsewhere(const json::object& command,
                         std::optional<std::uint64_t> answer_id) override {
    // Both lists grow in the same call, so entries with the same index belong together; an empty
    // id means that no answer is awaited.
    commands.push_back(command);
    answer_ids.push_back(answer_id);
  }
  void presence_changed(const Figures& local) override { presence.push_back(local); }
  std::vector<std::string> states;
  std::vector<json::object> commands;
  std::vector<std::optional<std::uint64_t>> answer_ids;
  std::vector<Figures> presence;
};

class LinkedRoomTest : public RoomTest {
 protected:
  // Default member initialisers run before the constructor body, so link already exists here
  // although it is declared below. The fixture keeps its own pointer to read what the room
  // reported.
  LinkedRoomTest() { room.link(link); }
  std::shared_ptr<FakeLink> link = std::make_shared<FakeLink>();
};

TEST_F(LinkedRoomTest, StatesFromOtherInstancesNeverGoBackInTime) {
  auto control = join("control");
  auto output = join("output");
  room.receive(control, state_text(2000));
  ASSERT_EQ(link->states.size(), 1u);
  EXPECT_EQ(link->states[0], state_text(2000));

  struct Case {
    std::string frame;
    bool taken;
  };
  // The order matters, because a state that is taken becomes the one the next case is compared
  // with. From 2000, the older 1999 and the identical 2000 are refused, the different 2000 is
  // taken, then 2500.
  const Case cases[] = {
      {state_text(1999, true), false},  // older: a stale instance
      {state_text(2000), false},        // the state we have, sent back by an instance catching up
      {state_text(2000, true), true},   // the same stamp, another state
      {state_text(2500), true},        {R"({"type":"state"})", false},
  };
  for (const auto& c : cases) {
    const auto before = output->of_type("state").size();
    EXPECT_EQ(room.receive_remote_state(c.frame), c.taken) << c.frame;
    EXPECT_EQ(output->of_type("state").size(), before + (c.taken ? 1 : 0)) << c.frame;
  }
  // Taken states reach the control room here too, and are not sent back to the others.
  EXPECT_EQ(control->of_type("state").size(), 2u);
  // Still only the state from the local control room. Sending taken states back to the link would
  // make instances pass them round among themselves.
  EXPECT_EQ(link->states.size(), 1u);
  EXPECT_EQ(room.kept_state().stamp, 2500);
  // Kept as another instance sent it: that instance writes it to the store, this one need not.
  EXPECT_TRUE(room.kept_state().from_elsewhere);
  room.receive(control, state_text(3000));
  // A state published by a control room here clears the mark, so writing it to the store falls to
  // this instance again.
  EXPECT_FALSE(room.kept_state().from_elsewhere);
}

TEST_F(LinkedRoomTest, CommandsGoToTheControlRoomOnAirWhereverItIsAndAreAppliedOnlyWithoutOne) {
  auto remote = join("remote");
  const std::string blackout = R"({"type":"command","command":{"type":"blackout"}})";
  // Nobody on air anywhere: applied here, and the result told to the others.
  room.receive(remote, blackout);
  ASSERT_EQ(link->states.size(), 1u);
  EXPECT_EQ(json::parse(link->states[0]).at("state").at("blackout"), true);

  // On air on another instance: passed on, not applied.
  room.set_remote_figures(Figures{true, 3});
  room.receive(remote, blackout);
  live::Command next;
  next.type = live::CommandType::next;
  // The same command is ignored when there is no control room at all; a control room reported by
  // another instance is enough to have it forwarded.
  EXPECT_EQ(room.command(next), CommandOutcome::forwarded);
  ASSERT_EQ(link->commands.size(), 2u);
  EXPECT_EQ(link->commands[0].at("type"), "blackout");
  EXPECT_EQ(link->commands[1].at("type"), "next");
  // The count has not moved since the first blackout, so the second one was not applied here as
  // well.
  EXPECT_EQ(link->states.size(), 1u);

  // On air here: it gets them, from here and from the others.
  auto control = join("control");
  // The remote figures still report a control room elsewhere, yet this command goes to the local
  // one and not to the link, whose count stays at two.
  room.receive(remote, blackout);
  room.receive_remote_command(json::object{{"type", "logo"}});
  const auto commands = control->of_type("command");
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[1].at("command").at("type"), "logo");
  EXPECT_EQ(link->commands.size(), 2u);
}

TEST_F(LinkedRoomTest, AnAnswerAwaitedFromAControlRoomElsewhereComesBackOrTimesOut) {
  live::Command bible;
  bible.type = live::CommandType::bible;
  bible.reference = "Jean 5:1";
  std::vector<std::optional<CommandAnswer>> answers;
  const auto keep = [&answers](std::optional<CommandAnswer> answer) {
    answers.push_back(std::move(answer));
  };
  room.set_remote_figures(Figures{true, 0});
  ASSERT_EQ(room.command(bible, keep), CommandOutcome::forwarded);
  ASSERT_EQ(room.command(bible, keep), CommandOutcome::forwarded);
  ASSERT_EQ(link->answer_ids.size(), 2u);
  // Both ids are dereferenced below, so the test has to stop here if either is missing.
  ASSERT_TRUE(link->answer_ids[0] && link->answer_ids[1]);
  room.receive_remote_answer(*link->answer_ids[0], CommandAnswer{false, "introuvable"});
  room.receive_remote_answer(*link->answer_ids[0], CommandAnswer{true, ""});  // once only
  // The second command's timeout runs here. The first was answered already and must not add an
  // entry when the queue runs.
  flush();  // the second's wait runs out
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0]->error, "introuvable");
  EXPECT_FALSE(answers[1]);

  // The instance with the control room on air asks it for the answer.
  answers.clear();
  auto control = join("control");
  // The callback now stands for the instance that asked. The room puts an answer id of its own in
  // the frame to the control room and calls back when that id is answered.
  room.receive_remote_command(live::to_json(bible), keep);
  const auto asked = control->of_type("command");
  ASSERT_EQ(asked.size(), 1u);
  room.receive(control, R"({"type":"commandAnswer","answerId":)" +
                            json::serialize(asked[0].at("answerId")) + R"(,"ok":true})");
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_TRUE(answers[0]->ok);
}

TEST_F(LinkedRoomTest, PresenceCountsTheOtherInstancesPagesAndTellsThemOursOnly) {
  auto output = join("output");
  flush();
  ASSERT_EQ(link->presence.size(), 1u);
  EXPECT_EQ(link->presence.back(), (Figures{false, 1}));
  room.set_remote_figures(Figures{true, 4});
  flush();
  // One page here plus four elsewhere makes 5, and the control room elsewhere counts as connected.
  EXPECT_EQ(output->of_type("presence").back(),
            json::parse(R"({"type":"presence","controlConnected":true,"clients":5})"));
  // The others' change is not ours to tell them.
  EXPECT_EQ(link->presence.size(), 1u);
  auto late = join("output");
  // Two pages here plus four elsewhere. The welcome has the new total at once, without waiting for
  // the flush.
  EXPECT_EQ(late->of_type("welcome")[0].at("clients"), 6);
  flush();
  // The link gets 2 and not 6, with no control room of ours. Reporting totals would make each
  // instance add pages that the others had already counted.
  EXPECT_EQ(link->presence.back(), (Figures{false, 2}));
}

// A room with a gate, as the cloud builds them: the key in the hello decides.
class GatedRoomTest : public ::testing::Test {
 protected:
  // The clock stands still at 1000, and the last argument limits the room to three pages.
  GatedRoomTest()
      : room([] { return 1000; },
             [this](std::chrono::milliseconds, std::function<void()> task) {
               pending.push_back(std::move(task));
             },
             [this](const HelloFrame& hello) -> std::optional<Admission> {
               ++gate_calls;
               // Runs before the decision is returned, so a test can change the room while a hello
               // is still being decided.
               if (on_gate) on_gate();
               // The first flag allows commands and the second marks a key that rotates. "watch"
               // and "drive" therefore fall to a revocation, while "own" survives it.
               if (hello.key == "watch") return Admission{false, true};
               if (hello.key == "drive") return Admission{true, true};
               if (hello.key == "own") return Admission{true, false};
               return std::nullopt;
             },
             3) {}

  std::shared_ptr<FakePeer> join(const std::string& role, const std::string& key) {
    auto peer = std::make_shared<FakePeer>();
    room.receive(peer, R"({"type":"hello","role":")" + role + R"(","key":")" + key + R"("})");
    return peer;
  }

  std::vector<std::function<void()>> pending;
  // Starts empty, which the gate checks before calling it; only a test that needs to interfere
  // sets it.
  std::function<void()> on_gate;
  int gate_calls = 0;
  Room room;
};

TEST_F(GatedRoomTest, RefusedPagesAreClosedAndNeverCountedOrSentAnything) {
  auto stranger = join("output", "wrong");
  EXPECT_EQ(stranger->refused_with, kCloseDenied);
  EXPECT_TRUE(stranger->received.empty());
  auto keyless = std::make_shared<FakePeer>();
  // A hello without a key is put to the gate like any other, matches none of its keys and is
  // refused in the same way as a wrong one.
  room.receive(keyless, R"({"type":"hello","role":"output"})");
  EXPECT_EQ(keyless->refused_with, kCloseDenied);
  EXPECT_EQ(room.member_count(), 0u);
  // Their commands count for nothing either.
  room.receive(stranger, R"({"type":"command","command":{"type":"blackout"}})");
  EXPECT_FALSE(room.state_json());
}

TEST_F(GatedRoomTest, PagesAdmittedToWatchCannotCommand) {
  auto control = join("control", "own");
  auto watcher = join("output", "watch");
  auto driver = join("remote", "drive");
  room.receive(watcher, R"({"type":"command","command":{"type":"next"}})");
  room.receive(driver, R"({"type":"command","command":{"type":"prev"}})");
  // Two commands were sent and one arrived; the next check shows that it is the driver's.
  ASSERT_EQ(control->of_type("command").size(), 1u);
  EXPECT_EQ(control->of_type("command")[0].as_object()["command"],
            json::parse(R"({"type":"prev"})"));
  // Nor act on the kept state when no control room is there.
  room.leave(control.get());
  room.receive(watcher, R"({"type":"command","command":{"type":"blackout"}})");
  EXPECT_FALSE(room.state_json());
  // The same command that did nothing from the watcher now creates a state, so the permission
  // makes the difference.
  room.receive(driver, R"({"type":"command","command":{"type":"blackout"}})");
  EXPECT_TRUE(room.state_json());
}

TEST_F(GatedRoomTest, RevokingEndsOnlyThePagesOfRotatingKeysAndUpdatesPresence) {
  auto control = join("control", "own");
  auto watcher = join("output", "watch");
  auto driver = join("remote", "drive");
  // Uses up the broadcast scheduled by the joins, so that whatever is queued afterwards comes from
  // the revocation.
  for (auto& task : pending) task();
  pending.clear();
  EXPECT_EQ(room.revoke_rotating(), 2u);
  EXPECT_EQ(watcher->refused_with, kCloseDenied);
  EXPECT_EQ(driver->refused_with, kCloseDenied);
  EXPECT_EQ(control->refused_with, 0);
  // Two pages were closed but a single broadcast is queued, as with a burst of joins.
  ASSERT_EQ(pending.size(), 1u);
  pending.front()();
  EXPECT_EQ(
      control->of_type("presence").back(),
      json::parse(R"({"type":"presence","controlConnected":true,"clients":0,"active":true})"));
  // Revoked pages are out of the fan-out.
  room.receive(control, R"({"type":"state","state":{"updatedAt":9}})");
  EXPECT_TRUE(watcher->of_type("state").empty());
}

TEST_F(GatedRoomTest, AHelloDecidedWhileKeysWereRevokedIsDecidedAgain) {
  // The rotation lands while the gate is still deciding on an old key.
  on_gate = [this] {
    on_gate = nullptr;
    room.revoke_rotating();
  };
  auto late = join("output", "watch");
  // One hello asked the gate twice: keys were revoked during the first decision, so that decision
  // could not be relied on and the room asked again.
  EXPECT_EQ(gate_calls, 2);
  EXPECT_EQ(room.member_count(), 1u);  // the fake gate still admits the key the second time
  auto own = join("control", "own");
  // With no revocation under way, this hello takes a single decision, bringing the total from 2 to
  // 3.
  EXPECT_EQ(gate_calls, 3);
}

TEST_F(GatedRoomTest, PagesPastTheLimitAreAskedToComeBackLater) {
  auto a = join("output", "watch");
  auto b = join("output", "watch");
  auto c = join("output", "watch");
  auto d = join("output", "watch");
  // The key is a valid one, so the code differs from the one for denied pages: a full room is a
  // passing condition.
  EXPECT_EQ(d->refused_with, kCloseTryAgainLater);
  EXPECT_TRUE(d->received.empty());
  room.leave(a.get());
  auto e = join("output", "watch");
  // One page left, so the count fell from 3 to 2 and the newcomer fits within the limit. The
  // refused page took up no place.
  EXPECT_EQ(e->refused_with, 0);
}

TEST(RoomKeptState, ARestoredStateIsTheWelcomeAndChangesAreNumbered) {
  // This scheduler throws tasks away, so no presence is ever broadcast; the test looks only at the
  // kept state and the welcome.
  Room room([] { return 5; }, [](std::chrono::milliseconds, std::function<void()>) {});
  // What an older server could have stored: refused and said, so that the caller can log it.
  for (const char* unreadable :
       {"[not an object]", R"({"updatedAt":3,"x":Infinity})", R"({"updatedAt":3,"x":1e400})"}) {
    EXPECT_FALSE(room.restore_state(unreadable)) << unreadable;
    // A refused text leaves nothing behind, so the room still counts as having no state.
    EXPECT_FALSE(room.kept_state().json) << unreadable;
  }
  EXPECT_TRUE(room.restore_state(R"({"updatedAt":3,"logo":true})"));
  // A copy, so that its version can still be compared after the room's state has changed.
  const auto restored = room.kept_state();
  EXPECT_EQ(restored.json, R"({"updatedAt":3,"logo":true})");
  auto output = std::make_shared<FakePeer>();
  room.receive(output, R"({"type":"hello","role":"output"})");
  EXPECT_EQ(json::parse(output->received[0]).as_object()["state"],
            json::parse(R"({"updatedAt":3,"logo":true})"));
  live::Command clear;
  clear.type = live::CommandType::clear;
  // With no control room the command is applied to the restored state, which counts as a change.
  room.command(clear);
  // Only growth is checked, so a caller can tell that the state changed but should not expect a
  // particular step.
  EXPECT_GT(room.kept_state().version, restored.version);
}

}  // namespace
}  // namespace tavelune::relay
