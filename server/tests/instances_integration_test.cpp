// One room's pages split over two cloud instances sharing a PostgreSQL store, each page connected
// straight to its instance (no proxy): they see one state, one presence, and one result of each
// command, whichever instance received it.
#include "support/fixture.hpp"
#include "support/postgres_cluster.hpp"

#include <csignal>
#include <thread>

namespace tavelune::testing {
namespace {

using namespace std::chrono_literals;

// An instance killed outright stops counting within 30 s of its death; a little more for the
// presence frame to come.
constexpr auto kDeadInstanceWait = 35s;
constexpr auto kNothingWait = 500ms;
constexpr auto kOutage = 1s;
constexpr auto kRecoveryWait = 10s;
// Past the interval of the saves with a shared store.
constexpr auto kSaveWait = 700ms;

using Headers = std::vector<std::pair<std::string, std::string>>;

Headers bearer(const std::string& key) { return {{"authorization", "Bearer " + key}}; }

json::value state_frame(std::int64_t updated_at, json::object fields = {}) {
  fields["updatedAt"] = updated_at;
  return json::object{{"type", "state"}, {"state", fields}};
}

bool is_type(const json::value& message, const char* type) {
  const auto* object = message.if_object();
  const auto* found = object ? object->if_contains("type") : nullptr;
  return found && found->is_string() && found->get_string() == type;
}

struct Room {
  std::string id;
  std::string control;
  std::string remote;
  std::string view;
};

class Instances : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    postgres_ = PostgresCluster::start(why);
    if (!postgres_) GTEST_SKIP() << why;
    write_file(web_.path() / "index.html", kIndexHtml);
    a_ = instance();
    b_ = instance();
    room_ = create(a_->port());
  }

  std::unique_ptr<ServerProcess> instance(const std::filesystem::path& log = {}) {
    return std::make_unique<ServerProcess>(
        std::vector<std::string>{"--static", web_.path().string(), "--data", data_.path().string(),
                                 "--cloud", "--store", postgres_->url()},
        SpawnOptions{.stderr_file = log});
  }

  static Room create(unsigned short port) {
    const auto answer = http_request(port, bhttp::verb::post, "/api/rooms", R"({"name":"Culte"})",
                                     {{"content-type", "application/json"}});
    EXPECT_EQ(answer.status, 200u) << answer.body;
    if (answer.status != 200) return {};
    const auto body = json::parse(answer.body).as_object();
    const auto& keys = body.at("keys").as_object();
    return Room{std::string(body.at("id").as_string()), std::string(keys.at("control").as_string()),
                std::string(keys.at("remote").as_string()),
                std::string(keys.at("view").as_string())};
  }

  std::unique_ptr<WsClient> page(const ServerProcess& on, const std::string& role,
                                 const std::string& key) const {
    return std::make_unique<WsClient>(on.port(), role, "/ws?room=" + room_.id, key);
  }

  HttpAnswer post(const ServerProcess& on, const std::string& path, const std::string& body,
                  const std::string& key) const {
    Headers headers = bearer(key);
    headers.emplace_back("content-type", "application/json");
    return http_request(on.port(), bhttp::verb::post, "/api/r/" + room_.id + path, body, headers);
  }

  // Waits for a presence (or welcome) with these figures; whether one came.
  static bool sees_presence(WsClient& ws, bool control_connected, int clients,
                            std::chrono::milliseconds timeout = kWaitTimeout) {
    return ws
        .next_matching(
            [&](const json::value& m) {
              return is_type(m, "presence") && m.at("controlConnected") == control_connected &&
                     m.at("clients") == clients;
            },
            timeout)
        .has_value();
  }

  static std::optional<json::value> next_state(WsClient& ws,
                                               std::chrono::milliseconds timeout = kWaitTimeout) {
    return ws.next_of_type("state", timeout);
  }

  std::unique_ptr<PostgresCluster> postgres_;
  TempDir web_;
  TempDir data_;
  std::unique_ptr<ServerProcess> a_;
  std::unique_ptr<ServerProcess> b_;
  Room room_;
};

TEST_F(Instances, PagesOnTwoInstancesShareStatesCommandsAndPresence) {
  auto control = page(*a_, "control", room_.control);
  auto output_b = page(*b_, "output", room_.view);
  auto remote_b = page(*b_, "remote", room_.remote);

  // Each side counts the other's pages: the control room on air on A, two clients on B.
  EXPECT_TRUE(sees_presence(*output_b, true, 2));
  EXPECT_TRUE(sees_presence(*control, true, 2));

  control->send_json(state_frame(1'000, {{"blackout", true}}));
  const auto state = next_state(*output_b);
  ASSERT_TRUE(state);
  EXPECT_EQ(state->at("state").at("updatedAt"), 1'000);
  EXPECT_EQ(state->at("state").at("blackout"), true);
  EXPECT_TRUE(next_state(*remote_b));

  // A state past what a notification carries goes through the store.
  const std::string lyrics(20'000, 'a');
  control->send_json(state_frame(1'500, {{"note", lyrics}}));
  const auto large = next_state(*output_b);
  ASSERT_TRUE(large);
  EXPECT_EQ(large->at("state").at("note").as_string(), lyrics);
  EXPECT_TRUE(next_state(*remote_b));

  // A page joining B later is welcomed with the newest state.
  auto late = page(*b_, "output", room_.view);
  EXPECT_EQ(late->welcome.at("state").at("updatedAt"), 1'500);

  // Commands received on B, from a page and over HTTP, reach the control room on A, once each.
  remote_b->send_json(json::object{{"type", "command"}, {"command", {{"type", "next"}}}});
  const auto from_page = control->next_of_type("command");
  ASSERT_TRUE(from_page);
  EXPECT_EQ(from_page->at("command").at("type"), "next");
  EXPECT_EQ(post(*b_, "/slide/prev", "", room_.remote).status, 200u);
  const auto from_http = control->next_of_type("command");
  ASSERT_TRUE(from_http);
  EXPECT_EQ(from_http->at("command").at("type"), "prev");
  // A passage to show is passed on too, and the control room's answer comes back to B.
  std::thread answering = refuse_next_command(*control, "Jean 5:1 n'est pas dans LSG.");
  const auto shown = post(*b_, "/bible/show", R"({"reference":"Jean 5:1"})", room_.remote);
  answering.join();
  EXPECT_EQ(shown.status, 422u) << shown.body;
  EXPECT_EQ(json::parse(shown.body).at("error"), "Jean 5:1 n'est pas dans LSG.");
  EXPECT_FALSE(control->next_of_type("command", kNothingWait));
  // With a control room on air elsewhere, B applied nothing itself.
  EXPECT_FALSE(next_state(*output_b, kNothingWait));

  // Leaving counts on the other instance too.
  late.reset();
  remote_b.reset();
  EXPECT_TRUE(sees_presence(*control, true, 1));
  control.reset();
  EXPECT_TRUE(sees_presence(*output_b, false, 1));
}

TEST_F(Instances, WithoutAControlRoomEachCommandIsAppliedOnceWhicheverInstanceGetsIt) {
  auto output_a = page(*a_, "output", room_.view);
  auto output_b = page(*b_, "output", room_.view);
  auto remote_a = page(*a_, "remote", room_.remote);
  ASSERT_TRUE(sees_presence(*output_b, false, 3));

  // Blackout without "on" toggles: applied on both instances it would come back off.
  remote_a->send_json(json::object{{"type", "command"}, {"command", {{"type", "blackout"}}}});
  for (auto* output : {output_a.get(), output_b.get()}) {
    const auto state = next_state(*output);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->at("state").at("blackout"), true);
    EXPECT_FALSE(next_state(*output, kNothingWait));
  }
  EXPECT_EQ(post(*b_, "/blackout", "", room_.remote).status, 200u);
  std::int64_t stamps[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    auto* output = i == 0 ? output_a.get() : output_b.get();
    const auto state = next_state(*output);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->at("state").at("blackout"), false);
    stamps[i] = state->at("state").at("updatedAt").to_number<std::int64_t>();
    EXPECT_FALSE(next_state(*output, kNothingWait));
  }
  EXPECT_EQ(stamps[0], stamps[1]);
}

TEST_F(Instances, RotationAndRenameOnOneInstanceHoldOnTheOther) {
  auto output_b = page(*b_, "output", room_.view);
  auto remote_b = page(*b_, "remote", room_.remote);
  auto control_b = page(*b_, "control", room_.control);

  const auto renamed = post(*a_, "/rename", R"({"name":"Vêpres"})", room_.control);
  ASSERT_EQ(renamed.status, 200u) << renamed.body;
  const auto rotated = post(*a_, "/rotate", "{}", room_.control);
  ASSERT_EQ(rotated.status, 200u) << rotated.body;
  const auto keys = json::parse(rotated.body).at("keys");

  // B ends its pages of the old keys and admits the new ones only.
  for (auto* old_page : {output_b.get(), remote_b.get()}) {
    EXPECT_TRUE(old_page->wait_closed());
    EXPECT_EQ(old_page->close_code(), 4401);
  }
  EXPECT_FALSE(control_b->wait_closed(kNothingWait));
  EXPECT_EQ(post(*b_, "/blackout", "", room_.remote).status, 401u);
  EXPECT_EQ(post(*b_, "/blackout", "", std::string(keys.at("remote").as_string())).status, 200u);
  const auto info = http_request(b_->port(), bhttp::verb::get, "/api/r/" + room_.id + "/info", {},
                                 bearer(room_.control));
  ASSERT_EQ(info.status, 200u);
  EXPECT_EQ(json::parse(info.body).at("name"), "Vêpres");
  EXPECT_EQ(json::parse(info.body).at("gen"), 1);
}

TEST_F(Instances, AStateOfAnOlderStampNeverReplacesANewerOneNorInTheStore) {
  // Two control rooms, one per instance, the one on B with its clock behind.
  auto control_a = page(*a_, "control", room_.control);
  auto control_b = page(*b_, "control", room_.control);
  auto output_a = page(*a_, "output", room_.view);
  auto output_b = page(*b_, "output", room_.view);
  ASSERT_TRUE(sees_presence(*output_a, true, 2));

  control_a->send_json(state_frame(2'000, {{"logo", true}}));
  for (auto* output : {output_a.get(), output_b.get()}) {
    const auto newer = next_state(*output);
    ASSERT_TRUE(newer);
    EXPECT_EQ(newer->at("state").at("updatedAt"), 2'000);
  }
  control_b->send_json(state_frame(1'000, {{"logo", false}}));
  EXPECT_TRUE(next_state(*output_b));  // B's own pages follow B's control room
  EXPECT_FALSE(next_state(*output_a, kNothingWait));
  // Once A has saved its state, B has one more of its own to save.
  std::this_thread::sleep_for(kSaveWait);
  control_b->send_json(state_frame(1'000, {{"logo", false}, {"blackout", true}}));
  EXPECT_TRUE(next_state(*output_b));

  // Both save on their way out, B last: the store keeps the newer state.
  a_->stop();
  b_->stop();
  const auto c = instance();
  WsClient later(c->port(), "output", "/ws?room=" + room_.id, room_.view);
  EXPECT_EQ(later.welcome.at("state").at("updatedAt"), 2'000);
}

TEST_F(Instances, AStatePublishedWhileTheDatabaseWasAwayReachesTheOtherInstanceOnceItIsBack) {
  const auto log = data_.path().parent_path() / (data_.path().filename().string() + ".log");
  a_ = instance(log);
  auto control = page(*a_, "control", room_.control);
  auto output_b = page(*b_, "output", room_.view);
  ASSERT_TRUE(sees_presence(*output_b, true, 1));

  ASSERT_TRUE(postgres_->stop());
  control->send_json(state_frame(3'000, {{"logo", true}}));
  std::this_thread::sleep_for(kOutage);
  ASSERT_TRUE(postgres_->resume());
  const auto missed = next_state(*output_b, kRecoveryWait);
  ASSERT_TRUE(missed);
  EXPECT_EQ(missed->at("state").at("updatedAt"), 3'000);
  // And the next ones pass as before, the presence unchanged.
  control->send_json(state_frame(4'000));
  const auto next = next_state(*output_b);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->at("state").at("updatedAt"), 4'000);
  EXPECT_FALSE(output_b->next_of_type("presence", kNothingWait));
  a_->stop();
  EXPECT_EQ(read_file(log).find(postgres_->password()), std::string::npos);
}

TEST_F(Instances, AnInstanceStoppingTakesItsPagesOutOfThePresenceAtOnce) {
  auto control_b = page(*b_, "control", room_.control);
  auto output_a = page(*a_, "output", room_.view);
  ASSERT_TRUE(sees_presence(*output_a, true, 1));
  b_->stop();
  EXPECT_TRUE(sees_presence(*output_a, false, 1));
}

TEST_F(Instances, AnInstanceKilledOutrightStopsCountingAndTheOtherAppliesCommandsAgain) {
  auto control_b = page(*b_, "control", room_.control);
  auto output_a = page(*a_, "output", room_.view);
  auto remote_a = page(*a_, "remote", room_.remote);
  ASSERT_TRUE(sees_presence(*output_a, true, 2));

  b_->stop(SIGKILL);
  EXPECT_TRUE(sees_presence(*output_a, false, 2, kDeadInstanceWait));
  remote_a->send_json(json::object{{"type", "command"}, {"command", {{"type", "logo"}}}});
  const auto state = next_state(*output_a);
  ASSERT_TRUE(state);
  EXPECT_EQ(state->at("state").at("logo"), true);
}

}  // namespace
}  // namespace tavelune::testing
