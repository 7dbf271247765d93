// The cloud service without sockets: a store in a temporary folder, a clock the test moves, and
// pages as fake peers of the rooms.
#include "cloud/cloud_service.hpp"
#include "support/media_samples.hpp"

#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/write.hpp>

#include <filesystem>
#include <fstream>

namespace tavelune::cloud {
namespace {

namespace fs = std::filesystem;
namespace json = boost::json;
using Status = boost::beast::http::status;

// Kept in 64 bits because the tests multiply it: 181 days are 15,638,400,000 ms, far past a 32-bit
// int.
constexpr std::int64_t kDayMs = 24ll * 60 * 60 * 1000;

// Stands in for a connected page: the room calls deliver and refuse on it, and the test then reads
// what was recorded. Nothing is sent anywhere, so results can be checked as soon as receive
// returns.
class FakePeer : public relay::Peer {
 public:
  // The payload is copied into a string of its own, so the test can parse it after the frame is
  // gone.
  void deliver(relay::Outbound frame) override { received.emplace_back(frame.text->payload()); }
  void refuse(std::uint16_t code) override { refused_with = code; }
  // Looks through everything received, since other messages may surround the welcome. A payload
  // that is not a JSON object with a "type" throws and fails the test.
  bool welcomed() const {
    for (const auto& text : received)
      if (json::parse(text).as_object().at("type") == "welcome") return true;
    return false;
  }
  std::vector<std::string> received;
  // Zero means the room has not refused this peer; otherwise it holds the latest close code.
  std::uint16_t refused_with = 0;
};

// The key member is written even when the key is empty. A hello with no key member at all has to
// be spelled out by hand, as the admission test does.
std::string hello(const std::string& role, const std::string& key) {
  return json::serialize(json::object{{"type", "hello"}, {"role", role}, {"key", key}});
}

// Each test gets a new fixture, hence its own folder, clock and service. Time moves only when a
// test adds to now_, while the relay host's timers run on real time and only while a test runs
// ioc_.
class CloudServiceTest : public ::testing::Test {
 protected:
  CloudServiceTest() {
    std::string pattern = (fs::temp_directory_path() / "tavelune-cloud-XXXXXX").string();
    // mkdtemp overwrites the XXXXXX in place with a unique suffix, so it needs the writable buffer
    // of a local string.
    data_ = mkdtemp(pattern.data());
    reopen();
  }
  ~CloudServiceTest() override {
    // Members are destroyed only after this body has run, so without the explicit reset the folder
    // would be removed while the service still used it.
    service_.reset();
    fs::remove_all(data_);
  }
  // Simulates a restart: the new service shares only the folder, the relay host and the clock with
  // the old one. Tests drop their room pointers first when they want nothing of the old service
  // left.
  void reopen() {
    // The old service has to go before the new one opens the same folder, so that what it saves on
    // the way out is there to be read.
    service_.reset();
    std::string error;
    // The clock is read through this at each call, so changing now_ moves the service's time
    // without reopening it.
    service_ = CloudService::open(
        data_, {&host_}, [this] { return now_; }, error);
    ASSERT_TRUE(service_) << error;
  }
  // A refusal is recorded as a failure and yields empty keys, so the test runs on instead of
  // throwing. Calls that leave out the client all count against the same address, so a test
  // creating more than ten rooms within an hour must name others.
  CloudService::Created create(const std::string& name = "Culte",
                               const std::string& client = "192.0.2.1") {
    auto created = service_->create_room(name, client);
    if (auto* refusal = std::get_if<Refusal>(&created)) {
      ADD_FAILURE() << refusal->message;
      return {};
    }
    return std::get<CloudService::Created>(created);
  }
  // Returns nullopt when the room opens. A success is a real opening: it loads the room if needed
  // and counts as a use, which matters in the tests on idling and expiry.
  std::optional<Status> refusal_of(const std::string& id, std::optional<std::string> key,
                                   Right right) {
    auto opened =
        service_->open_room(id, key ? std::optional<std::string_view>(*key) : std::nullopt, right);
    if (auto* refusal = std::get_if<Refusal>(&opened)) return refusal->status;
    return std::nullopt;
  }
  // Runs the relay host's timers that are due (presence rounds hold their room while waiting).
  void settle() { ioc_.run_for(relay::kPresenceCoalesceWindow * 2); }
  // Throws if the room is refused, which ends the test. The returned pointer holds the room, so a
  // test that keeps it also keeps the room from being unloaded.
  CloudRoomPtr room(const CloudService::Created& created) {
    return std::get<CloudRoomPtr>(
        service_->open_room(created.id, created.control_key, Right::control));
  }

  fs::path data_;
  std::int64_t now_ = 1'800'000'000'000;
  // Order matters here: members are destroyed from last to first, so the service goes before the
  // relay host it points to, and the host before the io_context it runs on.
  boost::asio::io_context ioc_;
  relay::RelayHost host_{ioc_};
  std::shared_ptr<CloudService> service_;
};

TEST_F(CloudServiceTest, EachKeyGrantsItsOwnRightAndTheOnesBelow) {
  const auto a = create();
  const auto b = create();
  EXPECT_EQ(a.remote_key, derive_role_key(a.control_key, KeyRole::remote, 0));
  EXPECT_EQ(a.view_key, derive_role_key(a.control_key, KeyRole::view, 0));
  struct Case {
    std::string key;
    Right right;
    std::optional<Status> expected;
  };
  // The two refusals differ: forbidden is for a key of this room whose right is too low,
  // unauthorized for a key this room does not know, whatever its prefix claims.
  const Case cases[] = {
      {a.control_key, Right::control, std::nullopt},
      {a.control_key, Right::command, std::nullopt},
      {a.control_key, Right::view, std::nullopt},
      {a.remote_key, Right::control, Status::forbidden},
      {a.remote_key, Right::command, std::nullopt},
      {a.remote_key, Right::view, std::nullopt},
      {a.view_key, Right::control, Status::forbidden},
      {a.view_key, Right::command, Status::forbidden},
      {a.view_key, Right::view, std::nullopt},
      {b.control_key, Right::view, Status::unauthorized},  // another room's key
      {b.view_key, Right::view, Status::unauthorized},
      // Its last character changed (to one it is not already).
      {a.control_key.substr(0, 33) + (a.control_key.back() == 'x' ? "y" : "x"), Right::view,
       Status::unauthorized},
      {a.control_key.substr(2), Right::view, Status::unauthorized},  // no prefix
      {"r_" + a.control_key.substr(2), Right::view, Status::unauthorized},
  };
  for (const auto& c : cases)
    EXPECT_EQ(refusal_of(a.id, c.key, c.right), c.expected)
        << c.key << " right " << static_cast<int>(c.right);
  EXPECT_EQ(refusal_of(a.id, std::nullopt, Right::view), Status::unauthorized);
  // A well-formed id that no room has, then text that could not be an id: both get the same
  // answer, even with a key that is good elsewhere.
  EXPECT_EQ(refusal_of("zzzzzzzzzzzz", a.control_key, Right::view), Status::not_found);
  EXPECT_EQ(refusal_of("../etc/pass", a.control_key, Right::view), Status::not_found);
}

TEST_F(CloudServiceTest, PagesAreAdmittedByTheRoleTheirKeyGrants) {
  const auto a = create();
  const auto other = create();
  // Only the relay room is kept. Hellos go straight to it, so admission is decided there and not
  // by open_room.
  auto relay_room = room(a)->room();
  struct Case {
    std::string role;
    std::string key;
    bool admitted;
  };
  // A stronger key may take a weaker role, as the control key does for "remote", but never the
  // other way round. The last row has an empty key; the hello after the loop has none.
  const Case cases[] = {
      {"control", a.control_key, true},  {"control", a.remote_key, false},
      {"control", a.view_key, false},    {"remote", a.remote_key, true},
      {"remote", a.control_key, true},   {"remote", a.view_key, false},
      {"output", a.view_key, true},      {"output", a.remote_key, true},
      {"output", other.view_key, false}, {"output", "", false},
  };
  // A fresh peer for each row, so a welcome or a close code from an earlier row can't leak into
  // the next.
  for (const auto& c : cases) {
    auto peer = std::make_shared<FakePeer>();
    relay_room->receive(peer, hello(c.role, c.key));
    EXPECT_EQ(peer->welcomed(), c.admitted) << c.role << " " << c.key;
    EXPECT_EQ(peer->refused_with, c.admitted ? 0 : relay::kCloseDenied) << c.role << " " << c.key;
  }
  // A hello without any key.
  auto keyless = std::make_shared<FakePeer>();
  relay_room->receive(keyless, R"({"type":"hello","role":"output"})");
  EXPECT_EQ(keyless->refused_with, relay::kCloseDenied);
}

TEST_F(CloudServiceTest, AViewKeyNeverCommandsAndOnlyTheControlKeyPublishes) {
  const auto a = create();
  auto relay_room = room(a)->room();
  auto control = std::make_shared<FakePeer>();
  relay_room->receive(control, hello("control", a.control_key));
  auto viewer = std::make_shared<FakePeer>();
  relay_room->receive(viewer, hello("output", a.view_key));
  auto remote = std::make_shared<FakePeer>();
  relay_room->receive(remote, hello("remote", a.remote_key));
  // Counts over everything the control page has received so far, so the expected numbers add up: 0
  // after the viewer's attempt, 1 after the remote's.
  const auto commands = [&] {
    int n = 0;
    for (const auto& text : control->received)
      if (json::parse(text).as_object().at("type") == "command") ++n;
    return n;
  };
  relay_room->receive(viewer, R"({"type":"command","command":{"type":"next"}})");
  EXPECT_EQ(commands(), 0);
  relay_room->receive(remote, R"({"type":"command","command":{"type":"next"}})");
  EXPECT_EQ(commands(), 1);
  // A remote may command but not publish. Both states are dropped, so the room still has none at
  // the end.
  relay_room->receive(remote, R"({"type":"state","state":{"updatedAt":5}})");
  relay_room->receive(viewer, R"({"type":"state","state":{"updatedAt":6}})");
  EXPECT_FALSE(relay_room->state_json());
}

TEST_F(CloudServiceTest, RotationReplacesTheRemoteAndViewKeysAndEndsTheirPages) {
  const auto a = create();
  auto cloud_room = room(a);
  auto old_viewer = std::make_shared<FakePeer>();
  cloud_room->room()->receive(old_viewer, hello("output", a.view_key));
  auto control = std::make_shared<FakePeer>();
  cloud_room->room()->receive(control, hello("control", a.control_key));
  ASSERT_TRUE(old_viewer->welcomed());

  // The control key is passed in because the new remote and view keys are derived from it together
  // with the new generation.
  auto rotated = service_->rotate(*cloud_room, a.control_key);
  ASSERT_TRUE(std::holds_alternative<CloudService::Rotated>(rotated));
  const auto keys = std::get<CloudService::Rotated>(rotated);
  EXPECT_EQ(keys.gen, 1u);
  EXPECT_EQ(keys.remote_key, derive_role_key(a.control_key, KeyRole::remote, 1));
  EXPECT_EQ(keys.view_key, derive_role_key(a.control_key, KeyRole::view, 1));
  // The old viewer sent nothing after its hello: the rotation itself closed it.
  EXPECT_EQ(old_viewer->refused_with, relay::kCloseDenied);
  EXPECT_EQ(control->refused_with, 0);  // the control key does not change

  EXPECT_EQ(refusal_of(a.id, a.view_key, Right::view), Status::unauthorized);
  EXPECT_EQ(refusal_of(a.id, a.remote_key, Right::command), Status::unauthorized);
  EXPECT_EQ(refusal_of(a.id, keys.view_key, Right::view), std::nullopt);
  EXPECT_EQ(refusal_of(a.id, keys.remote_key, Right::command), std::nullopt);
  EXPECT_EQ(refusal_of(a.id, a.control_key, Right::control), std::nullopt);

  // What the client re-derives after reading `gen` is what the service accepts, also once the
  // room is loaded again from the store.
  service_->save_and_unload();
  reopen();
  // The reopened service starts with no rooms in memory, so this generation was read back from the
  // store. Had it fallen back to 0, the old keys would work again.
  EXPECT_EQ(room(a)->gen(), 1u);
  EXPECT_EQ(refusal_of(a.id, keys.view_key, Right::view), std::nullopt);
  EXPECT_EQ(refusal_of(a.id, a.view_key, Right::view), Status::unauthorized);
}

TEST_F(CloudServiceTest, ARoomsKeptStateAndNameOutliveTheProcess) {
  const auto a = create("Paroisse");
  auto cloud_room = room(a);
  auto control = std::make_shared<FakePeer>();
  cloud_room->room()->receive(control, hello("control", a.control_key));
  cloud_room->room()->receive(control, R"({"type":"state","state":{"updatedAt":42,"logo":true}})");
  // A successful rename returns a string, a refused one would not. The spaces around the name are
  // gone when it is read back below.
  EXPECT_TRUE(std::holds_alternative<std::string>(service_->rename(*cloud_room, " Cathédrale ")));
  // The page and the room pointer belong to the first service. Dropping them makes sure that what
  // is read after the reopening came from the folder.
  control.reset();
  cloud_room.reset();
  reopen();  // stop() saves everything
  cloud_room = room(a);
  EXPECT_EQ(cloud_room->name(), "Cathédrale");
  // Compared as text: the state comes back exactly as the page wrote it, not only with equal
  // values.
  EXPECT_EQ(cloud_room->room()->state_json(), R"({"updatedAt":42,"logo":true})");
  auto output = std::make_shared<FakePeer>();
  cloud_room->room()->receive(output, hello("output", a.view_key));
  ASSERT_FALSE(output->received.empty());
  // The state is in the very first message, though no control page has joined since the restart,
  // so an output has something to show at once.
  EXPECT_EQ(json::parse(output->received.front()).as_object().at("state"),
            json::parse(R"({"updatedAt":42,"logo":true})"));
}

TEST_F(CloudServiceTest, IdleRoomsAreUnloadedOnlyOnceNothingHoldsThem) {
  const auto a = create();
  auto cloud_room = room(a);
  auto page = std::make_shared<FakePeer>();
  cloud_room->room()->receive(page, hello("output", a.view_key));
  // From here only the page is in the room, so the next check shows that a member alone is enough
  // to keep it loaded.
  cloud_room.reset();
  now_ += kUnloadAfterIdleMs;
  service_->save_and_unload();
  EXPECT_EQ(service_->loaded_rooms(), 1u);  // a page is in it
  // Opening the room in order to leave it is a new use, so the clock has to move by the idle time
  // once more before unloading is possible.
  room(a)->room()->leave(page.get());
  now_ += kUnloadAfterIdleMs;
  service_->save_and_unload();
  EXPECT_EQ(service_->loaded_rooms(), 1u);  // its presence round is still to come
  // Runs the pending presence timer, which lets go of the room. The clock does not move again: the
  // idle time had already passed, and only the timer was in the way.
  settle();
  service_->save_and_unload();
  EXPECT_EQ(service_->loaded_rooms(), 0u);
}

TEST_F(CloudServiceTest, RoomsUnusedFor180DaysGoWithTheirFiles) {
  const auto kept = create("Utilisée");
  const auto dropped = create("Oubliée");
  // The files are put there by hand, without the upload path, so the test can tell whether a sweep
  // removes the whole folder or only the room's record.
  for (const auto& id : {kept.id, dropped.id}) {
    fs::create_directories(data_ / "rooms" / id / "media");
    std::ofstream(data_ / "rooms" / id / "media" / "f.png") << "png";
  }
  service_->save_and_unload();
  now_ += kUnloadAfterIdleMs;
  service_->save_and_unload();  // both unloaded
  ASSERT_EQ(service_->loaded_rooms(), 0u);

  now_ += 100 * kDayMs;
  // The returned pointer is dropped at once: opening the room is enough to count as a use, with no
  // page connected.
  room(kept);  // used on day 100
  service_->save_and_unload();
  now_ += kUnloadAfterIdleMs;
  service_->save_and_unload();

  now_ += 80 * kDayMs;  // 180 days and two minutes after creation; 80 days after the last use
  // The dropped room was last used at its creation, more than 180 days ago, and the kept one on
  // day 100. The result is the number of rooms removed.
  EXPECT_EQ(service_->sweep_expired(), 1u);
  EXPECT_EQ(refusal_of(dropped.id, dropped.control_key, Right::view), Status::not_found);
  EXPECT_FALSE(fs::exists(data_ / "rooms" / dropped.id));
  EXPECT_EQ(refusal_of(kept.id, kept.control_key, Right::view), std::nullopt);
  EXPECT_TRUE(fs::exists(data_ / "rooms" / kept.id / "media" / "f.png"));
}

TEST_F(CloudServiceTest, ALoadedRoomIsNeverSweptAndAPageConnectedForMonthsKeepsItAlive) {
  const auto a = create();
  auto page = std::make_shared<FakePeer>();
  room(a)->room()->receive(page, hello("output", a.view_key));
  // Twenty steps of ten days make 200, past the 180-day limit. Each pass finds the page still
  // connected, so the room's last use never falls more than ten days behind.
  for (int day = 0; day < 200; day += 10) {
    now_ += 10 * kDayMs;
    service_->save_and_unload();
  }
  room(a)->room()->leave(page.get());
  settle();
  now_ += kUnloadAfterIdleMs;
  service_->save_and_unload();
  ASSERT_EQ(service_->loaded_rooms(), 0u);
  // Measured from its creation the room would have expired; measured from its last use, it is only
  // the idle time old.
  EXPECT_EQ(service_->sweep_expired(), 0u);
}

TEST_F(CloudServiceTest, ASocketThatNeverSaysHelloDoesNotKeepARoomFromExpiring) {
  const auto a = create();
  // What a /ws connection to the room holds before any hello: the relay room, no member.
  auto held =
      std::get<CloudRoomPtr>(service_->open_room(a.id, a.control_key, Right::control))->room();
  now_ += 181 * kDayMs;
  service_->save_and_unload();
  // The relay room is still held, so the idle pass leaves it loaded; with no member in it, though,
  // the sweep below takes it all the same.
  ASSERT_EQ(service_->loaded_rooms(), 1u);
  EXPECT_EQ(service_->sweep_expired(), 1u);
  EXPECT_EQ(service_->loaded_rooms(), 0u);
  auto late = std::make_shared<FakePeer>();
  // The pointer outlives the swept room, and a hello with a key that used to be good is refused
  // there, so an expired room can't be entered through an old connection.
  held->receive(late, hello("output", a.view_key));
  EXPECT_EQ(late->refused_with, relay::kCloseDenied);
  EXPECT_EQ(refusal_of(a.id, a.control_key, Right::view), Status::not_found);
}

TEST_F(CloudServiceTest, ASocketParkedOnARoomIdLoadsItOnlyWhenItSaysHello) {
  namespace ip = boost::asio::ip;
  const auto a = create();
  now_ += kUnloadAfterIdleMs;
  service_->save_and_unload();
  ASSERT_EQ(service_->loaded_rooms(), 0u);

  // Port 0 lets the system pick a free one. The connection completes in the listening queue, so
  // connect and then accept work on a single thread.
  ip::tcp::acceptor acceptor(ioc_, ip::tcp::endpoint(ip::address_v4::loopback(), 0));
  ip::tcp::socket page(ioc_);
  page.connect(acceptor.local_endpoint());
  service_->adopt(a.id, acceptor.accept(), "HTTP/1.1 101 Switching Protocols\r\n\r\n", "", {});
  // poll runs only the handlers that are ready and returns without waiting, enough for the adopted
  // socket to start reading.
  ioc_.poll();
  EXPECT_EQ(service_->loaded_rooms(), 0u) << "a socket that said nothing loaded its room";

  // A masked text frame with the hello.
  const std::string text = hello("output", a.view_key);
  // 0x81 is a final text frame, and the 0x80 bit in the second byte announces the mask that the
  // protocol requires of clients.
  std::string frame{static_cast<char>(0x81), static_cast<char>(0x80 | 126),
                    static_cast<char>(text.size() >> 8), static_cast<char>(text.size() & 0xFF)};
  frame.append(4, '\0');  // a zero mask leaves the payload as it is
  frame += text;
  boost::asio::write(page, boost::asio::buffer(frame));
  // Real socket traffic takes a moment, so this waits in steps of 5 ms and stops as soon as the
  // room is loaded, or after about half a second.
  for (int i = 0; i < 100 && service_->loaded_rooms() == 0; ++i)
    ioc_.run_for(std::chrono::milliseconds{5});
  EXPECT_EQ(service_->loaded_rooms(), 1u);
  // Loaded is not enough: one member shows that the hello was also accepted.
  EXPECT_EQ(room(a)->room()->member_count(), 1u);
  host_.close_all();
}

TEST_F(CloudServiceTest, EachConnectionMayCreateTenRoomsAnHour) {
  // The clock stands still during the loop, so all ten creations carry the same time and leave the
  // window together when it moves on below.
  for (int i = 0; i < kRoomsPerClientPerHour; ++i) create("Culte", "203.0.113.5");
  auto refused = service_->create_room("Culte", "203.0.113.5");
  ASSERT_TRUE(std::holds_alternative<Refusal>(refused));
  EXPECT_EQ(std::get<Refusal>(refused).status, Status::too_many_requests);
  create("Culte", "203.0.113.6");  // someone else
  now_ += kCreationWindowMs;
  create("Culte", "203.0.113.5");
}

TEST_F(CloudServiceTest, NamesAreTrimmedCutAndCleaned) {
  struct Case {
    std::string given;
    std::string kept;
  };
  // In the third row the name has 81 characters in 83 bytes, since "é" takes two. The cut keeps 80
  // characters, 81 bytes; a cut at 80 bytes would have split the "é".
  const Case cases[] = {
      {"  Église de la Grâce  ", "Église de la Grâce"},
      {"Ligne\nsuivante\t!", "Ligne suivante !"},
      {std::string(79, 'a') + "éé", std::string(79, 'a') + "é"},  // 80 characters, not bytes
      {std::string(81, 'b'), std::string(80, 'b')},
      {"   ", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CloudService::clean_name(c.given), c.kept) << c.given;
  // Cleaning leaves nothing of this name, and an empty one is refused. The address is new, so the
  // hourly limit can't be the reason.
  EXPECT_EQ(std::get<Refusal>(service_->create_room(" \n ", "192.0.2.9")).status,
            Status::bad_request);
}

TEST_F(CloudServiceTest, UploadsAreRefusedBeforeTheirBodyPastTheFileOrRoomLimit) {
  const auto a = create();
  // Asks for a plan and gives it up at once, so the checks store nothing and don't affect one
  // another. nullopt means the upload would be let in.
  const auto status_of = [&](const std::string& key, std::string_view type,
                             std::optional<std::uint64_t> length) -> std::optional<Status> {
    auto decision = service_->plan_media_upload(a.id, key, type, length);
    if (auto* refusal = std::get_if<Refusal>(&decision)) return refusal->status;
    std::get<PlannedUpload>(decision).abandon();
    return std::nullopt;
  };
  EXPECT_EQ(status_of(a.control_key, "image/png", 1000), std::nullopt);
  EXPECT_EQ(status_of(a.control_key, "image/png", std::nullopt), std::nullopt);
  // The limit itself is still allowed; one byte more is not.
  EXPECT_EQ(status_of(a.control_key, "image/png", kMaxFileBytes), std::nullopt);
  EXPECT_EQ(status_of(a.control_key, "image/png", kMaxFileBytes + 1), Status::payload_too_large);
  EXPECT_EQ(status_of(a.control_key, "text/html", 10), Status::unsupported_media_type);
  EXPECT_EQ(status_of(a.remote_key, "image/png", 10), Status::forbidden);
  EXPECT_EQ(status_of(a.view_key, "text/html", 10), Status::forbidden);  // the key comes first

  // Completed uploads (sparse files of the counted size) until less than a file's worth is left.
  const auto plan_for = [&](std::optional<std::uint64_t> length) {
    return std::get<PlannedUpload>(
        service_->plan_media_upload(a.id, a.control_key, "video/mp4", length));
  };
  // Plays the part of the upload's writer: fills the temporary file, then commits. The stream is a
  // temporary, closed at the end of its statement, so the sample is on disk before the file is
  // resized.
  const auto complete = [](PlannedUpload& upload, std::uint64_t bytes) {
    std::ofstream(upload.temp_path) << testing::media_sample("video/mp4");
    fs::resize_file(upload.temp_path, bytes);  // sparse: the mdat box runs to the end
    upload.commit(bytes);
  };
  const auto media_files = [&] {
    std::size_t n = 0;
    for (const auto& entry : fs::directory_iterator(data_ / "rooms" / a.id / "media")) {
      (void)entry;
      ++n;
    }
    return n;
  };
  std::uint64_t stored = 0;
  // The comparison is strict, so between one byte and a full file's worth remains. With a quota of
  // 10 and files of 3, it would stop at 9 stored and 1 left.
  while (kRoomQuotaBytes - stored > kMaxFileBytes) {
    auto upload = plan_for(kMaxFileBytes);
    complete(upload, kMaxFileBytes);
    stored += kMaxFileBytes;
  }
  const std::uint64_t left = kRoomQuotaBytes - stored;
  EXPECT_EQ(status_of(a.control_key, "image/png", left + 1), Status::payload_too_large);
  auto first = plan_for(std::nullopt);
  // Both plans are made before either completes: an open plan takes nothing from the room's quota,
  // so the second is let in as well.
  auto second = plan_for(std::nullopt);
  EXPECT_EQ(first.max_bytes, left);  // a body without a length is cut at what is left
  // Two uploads that passed the first check together: the second to complete is refused and its
  // file does not stay.
  const std::size_t before = media_files();
  // The first fills the room to its last byte, so even the second's 64 bytes are too many at
  // commit, and only one file is added.
  complete(first, left);
  complete(second, 64);
  EXPECT_EQ(media_files(), before + 1);
  EXPECT_EQ(status_of(a.control_key, "image/png", 1), Status::payload_too_large);
  // An upload of unknown length was accepted while there was room; with nothing left, it is
  // refused up front too.
  EXPECT_EQ(status_of(a.control_key, "image/png", std::nullopt), Status::payload_too_large);
}

}  // namespace
}  // namespace tavelune::cloud
