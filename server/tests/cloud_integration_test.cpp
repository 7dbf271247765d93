// The cloud room service on the real binary: creation and its limits, each key's rights over HTTP
// and /ws, rotation, quotas, expiry, restarts, and two rooms side by side.
#include "support/fixture.hpp"
#include "support/media_samples.hpp"
#include "support/postgres_cluster.hpp"
#include "support/raw_ws.hpp"

#include <boost/asio/write.hpp>

#include <thread>

#include <sys/socket.h>

namespace tavelune::testing {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// How long a test listens before it takes silence as proof that nothing was sent. A passing check
// of this kind takes the whole wait, so a longer value slows the suite, and a shorter one could
// miss a late message.
constexpr auto kNothingWait = 300ms;
constexpr std::uint64_t kMiB = 1024 * 1024;
// These two have to agree with the server's own limits. Five files of 95 MiB take 475 MiB of a
// room's 500 and leave 25, which the quota test relies on.
constexpr std::uint64_t kFileLimit = 95 * kMiB;
constexpr std::uint64_t kRoomQuota = 500 * kMiB;

// What the creation answer holds. The keys go from most to fewest rights: control, remote, view.
struct Room {
  std::string id;
  std::string name;
  std::string control;
  std::string remote;
  std::string view;
};

using Headers = std::vector<std::pair<std::string, std::string>>;

// The extra headers are taken by value, so a caller's list is never changed and the key is added
// after them.
Headers bearer(const std::string& key, Headers more = {}) {
  more.emplace_back("authorization", "Bearer " + key);
  return more;
}

// updatedAt is written last, so it replaces any such entry already in the fields. The copy taken
// by value leaves the caller's object as it was.
json::value state_frame(std::int64_t updated_at, json::object fields = {}) {
  fields["updatedAt"] = updated_at;
  return json::object{{"type", "state"}, {"state", fields}};
}

enum class Store { sqlite, postgres };

// Every test runs on both stores: the file under --data, and a PostgreSQL database of its own.
class Cloud : public ServerTest, public ::testing::WithParamInterface<Store> {
 protected:
  // The order matters: the database has to be up before start(), since every_start_args() takes
  // its address from postgres_. Where no cluster can be started, the skip ends SetUp early and the
  // test body does not run, with the reason shown.
  void SetUp() override {
    if (GetParam() == Store::postgres) {
      std::string why;
      postgres_ = PostgresCluster::start(why);
      if (!postgres_) GTEST_SKIP() << why;
    }
    write_file(web_.path() / "index.html",
               "<!doctype html><html><head><title>TaveluneLive</title></head><body></body></html>");
    write_file(web_.path() / "assets" / "app-3f9a1c.js", "console.log('app');");
    start({"--cloud"});
  }

  // The tests restart with --cloud alone and still expect their rooms, so the store has to be
  // named here and not in each call. SQLite needs no argument, as its file is under --data.
  std::vector<std::string> every_start_args() const override {
    if (!postgres_) return {};
    return {"--store", postgres_->url()};
  }

  // Null when the test runs on SQLite, which is how every_start_args() tells the two stores apart.
  // It owns the cluster, so it has to outlive each server started on it.
  std::unique_ptr<PostgresCluster> postgres_;

  // Creates a room over HTTP and unpacks the answer. A refusal fails the test without stopping it
  // and gives a Room of empty strings, so the checks that follow in the caller will fail as well.
  // Tests that expect a refusal call post() themselves.
  Room create(const std::string& name = "Culte", const Headers& headers = {}) {
    const auto answer = post("/api/rooms", json::serialize(json::object{{"name", name}}), [&] {
      Headers h = headers;
      h.emplace_back("content-type", "application/json");
      return h;
    }());
    EXPECT_EQ(answer.status, 200u) << answer.body;
    if (answer.status != 200) return {};
    const auto body = json::parse(answer.body).as_object();
    const auto& keys = body.at("keys").as_object();
    return Room{std::string(body.at("id").as_string()), std::string(body.at("name").as_string()),
                std::string(keys.at("control").as_string()),
                std::string(keys.at("remote").as_string()),
                std::string(keys.at("view").as_string())};
  }

  // The room is named in the address and the key is passed apart from it.
  std::unique_ptr<WsClient> page(const Room& room, const std::string& role,
                                 const std::string& key) {
    return std::make_unique<WsClient>(port(), role, "/ws?room=" + room.id, key);
  }

  // The close code a page gets for its hello (0 when it is admitted and stays open).
  std::uint16_t refusal_of_hello(const std::string& target, const std::string& role,
                                 const std::string& key) {
    // The hello is built here so that an empty key leaves the field out altogether, which is not
    // the same as sending an empty string.
    WsClient ws(port(), "", target);
    json::object hello{{"type", "hello"}, {"role", role}};
    if (!key.empty()) hello["key"] = key;
    ws.send_json(hello);
    const auto first = ws.next();
    if (first && first->is_object() && first->at("type") == "welcome") return 0;
    // The close code is read only after the connection has ended. A page that gets anything but a
    // welcome first, or nothing, is taken as refused.
    ws.wait_closed();
    return ws.close_code();
  }

  HttpAnswer upload(const Room& room, const std::string& key, const std::string& type,
                    const std::string& body) {
    return post("/api/r/" + room.id + "/media", body, bearer(key, {{"content-type", type}}));
  }
};

// The spaces around the name are trimmed, and the accented letters inside it are kept. Each key
// starts with a letter for its kind and an underscore, so 34 characters are 2 of prefix and 32 of
// key.
TEST_P(Cloud, CreationAnswersTheRoomWithItsThreeKeys) {
  const auto room = create("  Église de la Grâce  ");
  EXPECT_EQ(room.id.size(), 12u);
  EXPECT_EQ(room.id.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789"), std::string::npos);
  EXPECT_EQ(room.name, "Église de la Grâce");
  EXPECT_TRUE(room.control.starts_with("c_"));
  EXPECT_GE(room.control.size(), 2u + 22u);  // at least 128 random bits
  EXPECT_TRUE(room.remote.starts_with("r_"));
  EXPECT_EQ(room.remote.size(), 34u);
  EXPECT_TRUE(room.view.starts_with("v_"));
  EXPECT_EQ(room.view.size(), 34u);
  EXPECT_NE(create().id, room.id);

  const auto info = get("/api/r/" + room.id + "/info", bearer(room.control));
  // The whole object is compared, so a field added to the answer fails here too. The quota is 500
  // * 1024 * 1024 = 524288000 bytes.
  EXPECT_EQ(json::parse(info.body),
            json::parse(R"({"name":"Église de la Grâce","gen":0,"storedBytes":0,)"
                        R"("quotaBytes":524288000})"));
  // A name that is too long is shortened, not refused: 100 letters become 80. Each n is one byte,
  // so this does not tell whether the limit counts bytes or characters.
  EXPECT_EQ(json::parse(post("/api/rooms", R"({"name":")" + std::string(100, 'n') + R"("})").body)
                .at("name")
                .as_string()
                .size(),
            80u);
  // In turn: no body, no name, a name that is not a string, a body that is not an object, a name
  // left empty by trimming, and broken JSON.
  for (const char* bad : {"", "{}", R"({"name":5})", "[]", R"({"name":"   "})", "{oops"})
    EXPECT_EQ(post("/api/rooms", bad).status, 400u) << bad;
  EXPECT_EQ(get("/api/rooms").status, 405u);
}

TEST_P(Cloud, EachConnectionCreatesAtMostTenRoomsAnHour) {
  for (int i = 0; i < 8; ++i) create();  // two were made by nobody else: 10 in all below
  create();
  create();
  // Eight rooms in the loop and two after it make ten, so this is the eleventh. The answer asks
  // the client to wait 3600 seconds, the full hour.
  const auto refused = post("/api/rooms", R"({"name":"Un de trop"})");
  EXPECT_EQ(refused.status, 429u);
  EXPECT_EQ(refused.header("retry-after"), "3600");
  // Without --trust-proxy a forwarded address changes nothing.
  EXPECT_EQ(post("/api/rooms", R"({"name":"x"})", {{"x-forwarded-for", "203.0.113.1"}}).status,
            429u);
}

TEST_P(Cloud, BehindATrustedProxyTheClientIsTheAddressItReports) {
  restart({"--cloud", "--trust-proxy"});
  // Every request here comes from the same machine, so only the forwarded address can tell clients
  // apart. Ten rooms use up the allowance of the first address, and the second address can still
  // create one.
  for (int i = 0; i < 10; ++i) create("Culte", {{"x-forwarded-for", "203.0.113.1"}});
  EXPECT_EQ(post("/api/rooms", R"({"name":"x"})", {{"x-forwarded-for", "203.0.113.1"}}).status,
            429u);
  // A client that writes its own header first is still counted by what our proxy appended.
  EXPECT_EQ(
      post("/api/rooms", R"({"name":"x"})", {{"x-forwarded-for", "198.51.100.99, 203.0.113.1"}})
          .status,
      429u);
  create("Culte", {{"x-forwarded-for", "203.0.113.2"}});

  // A proxy that appends a line of its own (HAProxy) instead of extending the client's: the
  // client's line, first, changes every time, and still only the proxy's last entry counts.
  const auto create_raw = [&](const std::string& client_line) {
    const std::string body = R"({"name":"x"})";
    // Written by hand because the header has to go out as two separate lines, the client's first
    // and the proxy's second. Connection: close lets the server end the exchange after its answer.
    return http_raw(port(),
                    "POST /api/rooms HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                    "Connection: close\r\nContent-Type: application/json\r\n"
                    "X-Forwarded-For: " +
                        client_line +
                        "\r\nX-Forwarded-For: 203.0.113.3\r\n"
                        "Content-Length: " +
                        std::to_string(body.size()) + "\r\n\r\n" + body);
  };
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(create_raw("198.51.100." + std::to_string(i)).status, 200u) << i;
  // The client's line is new once more, but the proxy's entry has already made ten rooms, so the
  // eleventh is refused.
  EXPECT_EQ(create_raw("198.51.100.10").status, 429u);
}

// Runs each route with every kind of key. A key of this room without the right gets 403, a key the
// room does not know or no key at all gets 401, and an unknown room gets 404 whatever the key.
TEST_P(Cloud, EachKeyGrantsExactlyItsRightsOverHttp) {
  const auto room = create();
  const auto other = create();
  const std::string base = "/api/r/" + room.id;
  struct Route {
    bhttp::verb method;
    std::string path;
    std::string body;
    Headers extra;
    unsigned control;  // status with the control key
    unsigned remote;
    unsigned view;
  };
  // The last three numbers are the statuses for the control, remote and view keys. A 503 still
  // proves that the key was accepted: the request got past the rights check and found no control
  // room to carry it out.
  const Route routes[] = {
      {bhttp::verb::get, "/info", "", {}, 200, 403, 403},
      {bhttp::verb::post, "/rename", R"({"name":"Nouveau"})", {}, 200, 403, 403},
      {bhttp::verb::post,
       "/media",
       media_sample("image/png"),
       {{"content-type", "image/png"}},
       200,
       403,
       403},
      {bhttp::verb::post, "/blackout", "", {{"content-type", "application/json"}}, 200, 200, 403},
      {bhttp::verb::post, "/logo", R"({"on":true})", {}, 200, 200, 403},
      {bhttp::verb::post, "/clear", "", {}, 200, 200, 403},
      {bhttp::verb::post,
       "/bible/show",
       R"({"reference":"Jn 3:16","version":"LSG"})",
       {},
       503,
       503,
       403},  // executed only by a control room, and none is connected
      {bhttp::verb::post, "/slide/next", "", {}, 503, 503, 403},
      {bhttp::verb::get, "/state", "", {}, 200, 200, 200},
  };
  for (const auto& route : routes) {
    const std::pair<const std::string*, unsigned> keys[] = {
        {&room.control, route.control}, {&room.remote, route.remote}, {&room.view, route.view}};
    for (const auto& [key, expected] : keys) {
      const auto answer = http_request(port(), route.method, base + route.path, route.body,
                                       bearer(*key, route.extra));
      EXPECT_EQ(answer.status, expected) << route.path << " with " << *key << ": " << answer.body;
    }
    // Another room's control key is worth no more than its view key here: both are unknown to this
    // room, so the answer is 401 and not 403.
    for (const std::string* wrong : {&other.control, &other.view}) {
      const auto answer = http_request(port(), route.method, base + route.path, route.body,
                                       bearer(*wrong, route.extra));
      EXPECT_EQ(answer.status, 401u) << route.path << " with another room's key";
      EXPECT_EQ(answer.header("www-authenticate"), "Bearer");
    }
    EXPECT_EQ(http_request(port(), route.method, base + route.path, route.body, route.extra).status,
              401u)
        << route.path << " without a key";
    // The id has the right form, twelve characters of the allowed set, so it is the lookup that
    // fails and not the reading of the path.
    EXPECT_EQ(http_request(port(), route.method, "/api/r/zzzzzzzzzzzz" + route.path, route.body,
                           bearer(room.control, route.extra))
                  .status,
              404u)
        << route.path << " of no room";
  }
  // Rotation stays out of the table: one that succeeds replaces the remote and view keys, and the
  // rows after it would then fail with 401.
  EXPECT_EQ(post(base + "/rotate", "{}", bearer(room.remote)).status, 403u);
  EXPECT_EQ(post(base + "/rotate", "{}", bearer(room.view)).status, 403u);
  // With a key that has every right, an unknown route gives 404 and a known one with the wrong
  // method gives 405.
  EXPECT_EQ(get(base + "/nothing", bearer(room.control)).status, 404u);
  EXPECT_EQ(get(base + "/rename", bearer(room.control)).status, 405u);
  // The local relay's routes mean nothing here.
  for (const char* local : {"/api/info", "/api/state", "/api/blackout"})
    EXPECT_EQ(post(local).status, 404u) << local;
}

TEST_P(Cloud, EachKeyOpensExactlyItsRolesOnTheSocket) {
  const auto room = create();
  const auto other = create();
  const std::string target = "/ws?room=" + room.id;
  struct Case {
    std::string role;
    std::string key;
    std::uint16_t close;
  };
  // The third value is the close code, 0 meaning admitted. Rights are nested: the control key
  // opens all three roles, the remote key all but control, and the view key only output.
  const Case cases[] = {
      {"control", room.control, 0}, {"control", room.remote, 4401}, {"control", room.view, 4401},
      {"remote", room.control, 0},  {"remote", room.remote, 0},     {"remote", room.view, 4401},
      {"output", room.control, 0},  {"output", room.remote, 0},     {"output", room.view, 0},
      {"output", other.view, 4401}, {"output", "", 4401},           {"output", "v_forged", 4401},
  };
  for (const auto& c : cases)
    EXPECT_EQ(refusal_of_hello(target, c.role, c.key), c.close) << c.role << " " << c.key;
  // An unknown room, a missing one and a malformed id all close with 4401, the code of a wrong
  // key, so a page cannot tell from it whether a room exists.
  EXPECT_EQ(refusal_of_hello("/ws?room=zzzzzzzzzzzz", "output", room.view), 4401);
  EXPECT_EQ(refusal_of_hello("/ws", "output", room.view), 4401);
  EXPECT_EQ(refusal_of_hello("/ws?room=NOTANID", "output", room.view), 4401);
}

TEST_P(Cloud, AViewKeyNeverCommandsAndARemoteKeyNeverPublishes) {
  const auto room = create();
  auto control = page(room, "control", room.control);
  auto output = page(room, "output", room.view);
  auto remote = page(room, "remote", room.remote);
  // The page is admitted and stays connected; its command is dropped without reaching the control
  // page.
  output->send_json(json::parse(R"({"type":"command","command":{"type":"next"}})"));
  EXPECT_FALSE(control->next_of_type("command", kNothingWait));
  remote->send_json(state_frame(5, {{"blackout", true}}));
  EXPECT_FALSE(output->next_of_type("state", kNothingWait));
  remote->send_json(json::parse(R"({"type":"command","command":{"type":"prev"}})"));
  const auto command = control->next_of_type("command");
  ASSERT_TRUE(command);
  // The view page asked for next and the remote for prev. Getting prev here also shows that the
  // first command was not merely late.
  EXPECT_EQ(command->at("command"), json::parse(R"({"type":"prev"})"));
  control->send_json(state_frame(6, {{"logo", true}}));
  const auto state = output->next_of_type("state");
  ASSERT_TRUE(state);
  EXPECT_EQ(state->at("state").at("logo"), true);
  // The whole state is compared: the blackout that the remote page tried to publish with updatedAt
  // 5 has left no trace in it.
  EXPECT_EQ(json::parse(get("/api/r/" + room.id + "/state", bearer(room.view)).body),
            json::parse(R"({"logo":true,"updatedAt":6})"));
}

TEST_P(Cloud, APassageTheControlRoomCannotFindIsAnsweredWithItsMessage) {
  const auto room = create();
  auto control = page(room, "control", room.control);
  // The post below waits for the control room's reply, so the refusal has to come from another
  // thread. It is joined before the checks, since a joinable std::thread must not be destroyed.
  std::thread answering = refuse_next_command(*control, "Jean 5:1 n'est pas dans LSG.");
  const auto answer =
      post("/api/r/" + room.id + "/bible/show", R"({"reference":"Jean 5:1"})", bearer(room.remote));
  answering.join();
  EXPECT_EQ(answer.status, 422u);
  EXPECT_EQ(json::parse(answer.body).at("error"), "Jean 5:1 n'est pas dans LSG.");
}

TEST_P(Cloud, RotationEndsThePagesOfTheOldKeysAndRefusesThemAfterwards) {
  const auto room = create();
  // The pages are opened with the old keys before the rotation, to show that it ends running
  // connections as well as turning away new ones.
  auto control = page(room, "control", room.control);
  auto output = page(room, "output", room.view);
  auto remote = page(room, "remote", room.remote);
  const auto rotated = post("/api/r/" + room.id + "/rotate", "{}", bearer(room.control));
  ASSERT_EQ(rotated.status, 200u) << rotated.body;
  const auto body = json::parse(rotated.body).as_object();
  const std::string new_remote(body.at("keys").at("remote").as_string());
  const std::string new_view(body.at("keys").at("view").as_string());
  EXPECT_NE(new_remote, room.remote);
  EXPECT_NE(new_view, room.view);

  // The code is the one for a wrong key, so a page can tell this end from a lost connection.
  for (auto* old_page : {output.get(), remote.get()}) {
    EXPECT_TRUE(old_page->wait_closed());
    EXPECT_EQ(old_page->close_code(), 4401);
  }
  // Rotation replaces the remote and view keys only. The control page stays connected, and its key
  // still works for the last request below.
  EXPECT_FALSE(control->wait_closed(kNothingWait));
  const std::string target = "/ws?room=" + room.id;
  EXPECT_EQ(refusal_of_hello(target, "output", room.view), 4401);
  EXPECT_EQ(refusal_of_hello(target, "remote", room.remote), 4401);
  EXPECT_EQ(refusal_of_hello(target, "output", new_view), 0);
  EXPECT_EQ(refusal_of_hello(target, "remote", new_remote), 0);
  EXPECT_EQ(post("/api/r/" + room.id + "/blackout", "", bearer(room.remote)).status, 401u);
  EXPECT_EQ(post("/api/r/" + room.id + "/blackout", "", bearer(new_remote)).status, 200u);
  // The generation starts at 0 in a new room, so one rotation makes it 1.
  EXPECT_EQ(json::parse(get("/api/r/" + room.id + "/info", bearer(room.control)).body).at("gen"),
            1);
}

TEST_P(Cloud, MediaAreStoredPerRoomAndServedWithRanges) {
  const auto room = create();
  const auto other = create();
  const std::string body = media_sample("video/mp4", 10'000);
  const auto answer = upload(room, room.control, "video/mp4", body);
  ASSERT_EQ(answer.status, 200u) << answer.body;
  const std::string url(json::parse(answer.body).at("url").as_string());
  EXPECT_TRUE(url.starts_with("/media/" + room.id + "/")) << url;
  EXPECT_EQ(get(url).body, body);  // no key: output pages load media with plain element sources
  // Both ends of a range are included, so bytes 10 to 19 are ten bytes.
  const auto part = get(url, {{"range", "bytes=10-19"}});
  EXPECT_EQ(part.status, 206u);
  EXPECT_EQ(part.body, body.substr(10, 10));
  // The same name under another room is not there.
  const std::string name = url.substr(url.rfind('/') + 1);
  EXPECT_EQ(get("/media/" + other.id + "/" + name).status, 404u);
  EXPECT_EQ(get("/media/" + name).status, 404u);
  // Encoded slashes do not turn a name into a path: this is looked up as a medium and not found.
  EXPECT_EQ(get("/media/" + room.id + "/..%2f..%2frooms.sqlite3").status, 404u);
  // The right to upload does not cover every type: HTML is refused with 415 even with the control
  // key.
  EXPECT_EQ(upload(room, room.control, "text/html", "<script>").status, 415u);
  EXPECT_EQ(upload(room, room.view, "image/png", media_sample("image/png")).status, 403u);
}

TEST_P(Cloud, UploadsOverTheFileOrRoomLimitAreRefused) {
  const auto room = create();
  // A declared body over the file limit is answered before a byte of it is sent.
  const std::string head = "POST /api/r/" + room.id +
                           "/media HTTP/1.1\r\nHost: x\r\nContent-Type: video/mp4\r\n"
                           "Authorization: Bearer " +
                           room.control + "\r\nContent-Length: " + std::to_string(kFileLimit + 1) +
                           "\r\n\r\n";
  // Only the head goes out, with a declared length one byte over the limit, so an answer can come
  // only if the server decides from the head alone.
  EXPECT_EQ(http_raw(port(), head).status, 413u);

  // Fill the room: five files at the file limit, then what is left, to the byte.
  const std::string big = media_sample("video/mp4", kFileLimit);
  for (int i = 0; i < 5; ++i) ASSERT_EQ(upload(room, room.control, "video/mp4", big).status, 200u);
  // 500 - 5 * 95 = 25 MiB.
  const std::uint64_t left = kRoomQuota - 5 * kFileLimit;
  // Without a length, the body is cut where the room is full.
  std::string chunked = "POST /api/r/" + room.id +
                        "/media HTTP/1.1\r\nHost: x\r\nContent-Type: video/mp4\r\n"
                        "Authorization: Bearer " +
                        room.control + "\r\nTransfer-Encoding: chunked\r\n\r\n";
  const std::string chunk(kMiB, 'c');
  char size_line[32];
  // Chunk sizes are written in hexadecimal: 1 MiB goes out as 100000.
  std::snprintf(size_line, sizeof size_line, "%zx\r\n", chunk.size());
  // The bound is inclusive on purpose: sent runs from 0 to 25 MiB in steps of 1 MiB, which makes
  // 26 chunks, one more than the room can take.
  for (std::uint64_t sent = 0; sent <= left; sent += kMiB) chunked += size_line + chunk + "\r\n";
  chunked += "0\r\n\r\n";
  EXPECT_EQ(http_raw(port(), chunked).status, 413u);
  // This fills the room to the last byte, which works only if the upload cut off just before gave
  // back all that it had taken. After it, even a small picture is too much.
  ASSERT_EQ(upload(room, room.control, "image/png", media_sample("image/png", left)).status, 200u);
  EXPECT_EQ(upload(room, room.control, "image/png", media_sample("image/png")).status, 413u);
  std::size_t files = 0;
  for (const auto& entry : fs::directory_iterator(data_.path() / "rooms" / room.id / "media")) {
    (void)entry;
    ++files;
  }
  // Five videos and the picture that filled the rest. A temporary file left in the folder by a
  // refused upload would make the count higher.
  EXPECT_EQ(files, 6u);  // nothing left behind by the refusals
  // Another room has its own quota.
  const auto other = create();
  EXPECT_EQ(upload(other, other.control, "image/png", media_sample("image/png")).status, 200u);
}

TEST_P(Cloud, ParallelUploadsToOneRoomAreEachAnsweredAndStored) {
  const auto room = create();
  constexpr int kUploads = 8;
  constexpr std::size_t kBytes = 4 * kMiB;
  // Every upload is under way before any completes, and a snapshot listing comes in between.
  std::vector<std::string> bodies;
  std::vector<std::unique_ptr<RawSocket>> sockets;
  for (int i = 0; i < kUploads; ++i) {
    std::string body = media_sample("video/mp4", kBytes);
    // The last byte differs in each body, from a to h, so content stored under another upload's
    // address would show up in the comparison below.
    body[body.size() - 1] = static_cast<char>('a' + i);
    bodies.push_back(std::move(body));
    sockets.push_back(std::make_unique<RawSocket>(port()));
    const std::string head = "POST /api/r/" + room.id +
                             "/media HTTP/1.1\r\nHost: x\r\nContent-Type: video/mp4\r\n"
                             "Authorization: Bearer " +
                             room.control + "\r\nContent-Length: " + std::to_string(kBytes) +
                             "\r\nConnection: close\r\n\r\n";
    // Only half of each body goes out now. The server has to keep all eight uploads open at once,
    // since none can complete before the second halves are sent.
    ASSERT_TRUE(sockets.back()->send(head + bodies.back().substr(0, kBytes / 2)));
  }
  // A library snapshot under way too, while the room's snapshots are listed.
  const std::string snapshot =
      R"({"format":"tavelunelive.library","pad":")" + std::string(kMiB, 's') + "\"}";
  RawSocket backup(port());
  // The first 1000 bytes start the snapshot and the rest waits until after the listing, so the
  // listing has to answer while a snapshot is being received.
  ASSERT_TRUE(backup.send("PUT /api/r/" + room.id +
                          "/library-backup HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " +
                          room.control + "\r\nContent-Length: " + std::to_string(snapshot.size()) +
                          "\r\nConnection: close\r\n\r\n" + snapshot.substr(0, 1000)));
  EXPECT_EQ(get("/api/r/" + room.id + "/library-backup", bearer(room.control)).status, 200u);
  ASSERT_TRUE(backup.send(snapshot.substr(1000)));
  // The request asked for Connection: close, so once the server has closed, the input holds the
  // complete answer.
  ASSERT_TRUE(backup.closed_by_server(10s));
  EXPECT_TRUE(backup.input().starts_with("HTTP/1.1 201")) << backup.input().substr(0, 200);
  for (int i = 0; i < kUploads; ++i) ASSERT_TRUE(sockets[i]->send(bodies[i].substr(kBytes / 2)));
  for (int i = 0; i < kUploads; ++i) {
    ASSERT_TRUE(sockets[i]->closed_by_server(10s)) << i;
    const std::string& answer = sockets[i]->input();
    ASSERT_TRUE(answer.starts_with("HTTP/1.1 200")) << i << ": " << answer.substr(0, 200);
    const std::string url(
        json::parse(answer.substr(answer.find("\r\n\r\n") + 4)).at("url").as_string());
    EXPECT_EQ(get(url).body, bodies[i]) << i;
  }
  const auto info = json::parse(get("/api/r/" + room.id + "/info", bearer(room.control)).body);
  // Eight uploads of 4 MiB and the snapshot, to the byte: an update lost or counted twice between
  // parallel requests would change the total.
  EXPECT_EQ(info.at("storedBytes"), kUploads * kBytes + snapshot.size());
}

TEST_P(Cloud, DeletingAMediumGivesItsBytesBackToTheRoom) {
  const auto room = create();
  // Asks the server each time, so each check sees the total as it stands at that moment.
  const auto stored = [&] {
    return json::parse(get("/api/r/" + room.id + "/info", bearer(room.control)).body)
        .at("storedBytes")
        .as_int64();
  };
  const auto first = upload(room, room.control, "image/png", media_sample("image/png", 300'000));
  const auto second = upload(room, room.control, "video/mp4", media_sample("video/mp4", 200'000));
  ASSERT_EQ(first.status, 200u);
  ASSERT_EQ(second.status, 200u);
  EXPECT_EQ(stored(), 500'000);
  const auto path_of = [&](const HttpAnswer& answer) {
    const std::string url(json::parse(answer.body).at("url").as_string());
    // The medium is served at /media/room/name but deleted through the room's own route, so only
    // the name is carried over.
    return std::pair{url, "/api/r/" + room.id + "/media/" + url.substr(url.rfind('/') + 1)};
  };
  const auto [url, path] = path_of(first);
  const auto remove = [&](const std::string& target, const std::string& key) {
    return http_request(port(), bhttp::verb::delete_, target, {}, bearer(key)).status;
  };
  EXPECT_EQ(remove(path, room.view), 403u);
  EXPECT_EQ(remove(path, room.remote), 403u);
  const auto other = create();
  EXPECT_EQ(remove(path, other.control), 401u);
  // The same name under the other room, with a key that is valid there. The name alone gives no
  // reach into the first room, so it is simply not found.
  EXPECT_EQ(remove("/api/r/" + other.id + path.substr(path.find("/media/")), other.control), 404u);
  EXPECT_EQ(remove(path, room.control), 204u);
  EXPECT_EQ(get(url).status, 404u);
  EXPECT_EQ(stored(), 200'000);
  // A second deletion finds nothing and answers 404, and the bytes are not given back twice, as
  // the last total shows.
  EXPECT_EQ(remove(path, room.control), 404u);
  // Shown on a screen: kept.
  const auto [video_url, video_path] = path_of(second);
  auto control = page(room, "control", room.control);
  auto output = page(room, "output", room.view);
  control->send_json(
      state_frame(3, {{"background", {{"type", "video"}, {"url", video_url}, {"dim", 0.35}}}}));
  // Relayed, so kept: the deletion is judged against it.
  ASSERT_TRUE(output->next_of_type("state"));
  // The published state shows this video as its background, so deleting it conflicts with what is
  // on screen. The file stays, and so do its bytes in the total.
  EXPECT_EQ(remove(video_path, room.control), 409u);
  EXPECT_EQ(stored(), 200'000);
}

TEST_P(Cloud, TheServiceWideStorageCapHoldsAcrossRooms) {
  restart({"--cloud", "--max-storage", "1M"});
  const auto a = create("A");
  const auto b = create("B");
  // 600 KiB is 614,400 bytes. Once it is stored, 434,176 of the 1,048,576 are left, so the same
  // picture does not fit a second time, although room B is empty and far below its own quota.
  const std::string picture = media_sample("image/png", 600 * 1024);
  const auto first = upload(a, a.control, "image/png", picture);
  ASSERT_EQ(first.status, 200u);
  // Declared, refused before the body; then without a length, refused where the cap is reached.
  EXPECT_EQ(upload(b, b.control, "image/png", picture).status, 507u);
  std::string chunked = "POST /api/r/" + b.id +
                        "/media HTTP/1.1\r\nHost: x\r\nContent-Type: image/png\r\n"
                        "Authorization: Bearer " +
                        b.control + "\r\nTransfer-Encoding: chunked\r\n\r\n";
  char size_line[32];
  std::snprintf(size_line, sizeof size_line, "%zx\r\n", picture.size());
  chunked += size_line + picture + "\r\n0\r\n\r\n";
  const auto cut = http_raw(port(), chunked);  // cut at what the service has left
  // 507 says that the service as a whole is full, where 413 says that the file or the room is over
  // its limit.
  EXPECT_EQ(cut.status, 507u);
  EXPECT_NE(cut.body.find("storage is full"), std::string::npos) << cut.body;
  // Freed by a deletion, the space is there again.
  const std::string url(json::parse(first.body).at("url").as_string());
  EXPECT_EQ(http_request(port(), bhttp::verb::delete_,
                         "/api/r/" + a.id + "/media/" + url.substr(url.rfind('/') + 1), {},
                         bearer(a.control))
                .status,
            204u);
  // The very upload refused above now goes through, so deleting in one room makes space for
  // another.
  EXPECT_EQ(upload(b, b.control, "image/png", picture).status, 200u);
}

TEST_P(Cloud, LibrarySnapshotsGoToTheRoomAndCountInItsQuota) {
  const auto room = create();
  const auto other = create();
  const std::string path = "/api/r/" + room.id + "/library-backup";
  // The padding makes it a little over 10 MiB, far larger than an ordinary JSON request, and it
  // must still be accepted.
  const std::string snapshot =
      R"({"format":"tavelunelive.library","version":1,"items":[],"pad":")" +
      std::string(10 * kMiB, 'x') + "\"}";
  const auto put = [&](const std::string& key, const std::string& body) {
    return http_request(port(), bhttp::verb::put, path, body,
                        bearer(key, {{"content-type", "application/json"}}));
  };
  EXPECT_EQ(put(room.view, snapshot).status, 403u);
  EXPECT_EQ(put(room.remote, snapshot).status, 403u);
  EXPECT_EQ(put(other.control, snapshot).status, 401u);
  // Valid JSON sent with the right key is not enough: the format field has to name a library
  // snapshot.
  EXPECT_EQ(put(room.control, R"({"format":"something else"})").status, 400u);
  const auto stored = put(room.control, snapshot);
  ASSERT_EQ(stored.status, 201u) << stored.body;
  const std::string id(json::parse(stored.body).at("id").as_string());
  const auto listed = get(path, bearer(room.control));
  // One entry only: the refused attempts before it were not kept.
  EXPECT_EQ(json::parse(listed.body).at("backups").as_array().size(), 1u);
  EXPECT_EQ(get(path + "/" + id, bearer(room.control)).body, snapshot);
  EXPECT_EQ(get(path + "/" + id, bearer(room.view)).status, 403u);
  // The other room's key is valid for its own room, but the snapshot's id does not exist there.
  EXPECT_EQ(get("/api/r/" + other.id + "/library-backup/" + id, bearer(other.control)).status,
            404u);
  EXPECT_FALSE(fs::exists(data_.path() / "library-backups"));  // not the local relay's folder

  // The snapshot counts in the room's quota; a newer one replaces none of it until ten are kept.
  const auto info = [&] {
    return json::parse(get("/api/r/" + room.id + "/info", bearer(room.control)).body).as_object();
  };
  EXPECT_EQ(info().at("storedBytes"), snapshot.size());
  EXPECT_EQ(info().at("quotaBytes"), kRoomQuota);
  const std::string picture = media_sample("image/png");
  ASSERT_EQ(upload(room, room.control, "image/png", picture).status, 200u);
  ASSERT_EQ(put(room.control, snapshot).status, 201u);
  // The same snapshot sent twice counts twice, so equal content is not merged. The picture is
  // counted in the same total.
  EXPECT_EQ(info().at("storedBytes"), 2 * snapshot.size() + picture.size());
}

TEST_P(Cloud, ARestartKeepsRoomsTheirNamesAndTheirKeptStates) {
  const auto room = create("Paroisse");
  {
    auto control = page(room, "control", room.control);
    auto output = page(room, "output", room.view);
    control->send_json(state_frame(77, {{"blackout", true}}));
    // Seeing the state on the output page proves that the server has taken it in. Without this
    // wait the restart could come before the message was read.
    ASSERT_TRUE(output->next_of_type("state"));
  }
  ASSERT_EQ(post("/api/r/" + room.id + "/rename", R"({"name":"Cathédrale"})", bearer(room.control))
                .status,
            200u);
  restart({"--cloud"});
  auto output = page(room, "output", room.view);
  // The control page is not back, so the state in the welcome can only come from the store.
  EXPECT_EQ(output->welcome.at("state"), json::parse(R"({"blackout":true,"updatedAt":77})"));
  const auto info = json::parse(get("/api/r/" + room.id + "/info", bearer(room.control)).body);
  EXPECT_EQ(info.at("name"), "Cathédrale");
  // Neither the new name nor the restart counts as a rotation, so the old keys are still good.
  EXPECT_EQ(info.at("gen"), 0);
}

TEST_P(Cloud, SigtermAsksPagesToReconnectSavesAndExitsPromptly) {
  const auto room = create("Paroisse");
  auto control = page(room, "control", room.control);
  auto output = page(room, "output", room.view);
  // Published just before the stop, long before the next periodic save.
  control->send_json(state_frame(91, {{"blackout", true}}));
  ASSERT_TRUE(output->next_of_type("state"));
  // The server has five seconds to exit by itself with code 0; being ended by the signal would not
  // count as exited.
  const auto status = server_->stop(SIGTERM, 5s);
  ASSERT_TRUE(status.exited);
  EXPECT_EQ(status.code, 0);
  // 1012: the client's reconnection, which the proxy sends to another instance.
  ASSERT_TRUE(output->wait_closed(1s));
  EXPECT_EQ(output->close_code(), 1012);
  ASSERT_TRUE(control->wait_closed(1s));
  EXPECT_EQ(control->close_code(), 1012);

  // The stop has already happened, so this is a plain start. The state published just before the
  // signal must be in the welcome, which shows that stopping saves it.
  start({"--cloud"});
  auto again = page(room, "output", room.view);
  EXPECT_EQ(again->welcome.at("state"), json::parse(R"({"blackout":true,"updatedAt":91})"));
}

TEST_P(Cloud, RoomsUnusedFor180DaysAreDeletedWithTheirMedia) {
  const auto forgotten = create("Oubliée");
  const auto used = create("Utilisée");
  const auto media = upload(forgotten, forgotten.control, "image/png", media_sample("image/png"));
  const std::string url(json::parse(media.body).at("url").as_string());
  ASSERT_TRUE(fs::exists(data_.path() / "rooms" / forgotten.id));

  // Day 100: one room is used again.
  restart({"--cloud"}, {{"TAVELUNE_CLOUD_CLOCK_SHIFT_DAYS", "100"}});
  // A request with the room's key counts as use and starts its 180 days again.
  ASSERT_EQ(get("/api/r/" + used.id + "/info", bearer(used.control)).status, 200u);
  // Day 181: the other has not been used for more than 180 days.
  restart({"--cloud"}, {{"TAVELUNE_CLOUD_CLOCK_SHIFT_DAYS", "181"}});
  // Both shifts count from today. The forgotten room was last used on day 0, 181 days ago, and the
  // other on day 100, 81 days ago, so only the first is past the limit.
  EXPECT_EQ(get("/api/r/" + forgotten.id + "/info", bearer(forgotten.control)).status, 404u);
  EXPECT_EQ(get(url).status, 404u);
  EXPECT_FALSE(fs::exists(data_.path() / "rooms" / forgotten.id));
  // A deleted room answers a page just as one that never existed does.
  EXPECT_EQ(refusal_of_hello("/ws?room=" + forgotten.id, "control", forgotten.control), 4401);
  EXPECT_EQ(get("/api/r/" + used.id + "/info", bearer(used.control)).status, 200u);
}

TEST_P(Cloud, TwoRoomsSideBySideShareNothing) {
  const auto a = create("A");
  const auto b = create("B");
  auto control_a = page(a, "control", a.control);
  auto control_b = page(b, "control", b.control);
  auto output_a = page(a, "output", a.view);
  auto output_b = page(b, "output", b.view);
  auto remote_b = page(b, "remote", b.remote);
  // Room B has three pages open at this point, and none of them is in this number.
  EXPECT_EQ(output_a->welcome.at("clients"), 1);

  control_a->send_json(state_frame(1, {{"item", "A"}}));
  ASSERT_TRUE(output_a->next_of_type("state"));
  EXPECT_FALSE(output_b->next_of_type("state", kNothingWait));
  // Presence counts each room's own pages. Pages that join more than the presence batching
  // apart give one presence each, so the count to check is the last one.
  auto presence = control_b->next_of_type("presence");
  while (auto later = control_b->next_of_type("presence", kNothingWait)) presence = later;
  ASSERT_TRUE(presence);
  // Three pages are open in room B and the count is one less, as in room A, where two pages gave
  // 1.
  EXPECT_EQ(as_object(presence)["clients"], 2);
  remote_b->send_json(json::parse(R"({"type":"command","command":{"type":"next"}})"));
  ASSERT_TRUE(control_b->next_of_type("command"));
  EXPECT_FALSE(control_a->next_of_type("command", kNothingWait));
  // Keys hold for one room only. Even reading the state, which the view key allows at home, is
  // refused next door.
  EXPECT_EQ(post("/api/r/" + a.id + "/blackout", "", bearer(b.remote)).status, 401u);
  EXPECT_EQ(get("/api/r/" + b.id + "/state", bearer(a.view)).status, 401u);
  // Nothing was published in room B, so its state is null, and room A's has not found its way in.
  EXPECT_EQ(get("/api/r/" + b.id + "/state", bearer(b.view)).body, "null");
}

// A page of a room that says hello and then never reads again.
class StalledPage {
 public:
  StalledPage(unsigned short port, const std::string& room, const std::string& key) : ws_(ioc_) {
    auto& socket = ws_.next_layer();
    socket.open(boost::asio::ip::tcp::v4());
    const int small = 4096;
    // The buffer is made small before connecting, because the window offered to the server is
    // settled when the connection opens. It then fills quickly and the server's writes to this
    // page back up.
    setsockopt(socket.native_handle(), SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    socket.connect({boost::asio::ip::make_address("127.0.0.1"), port});
    ws_.handshake("127.0.0.1", "/ws?room=" + room);
    // The hello is the last thing this page does: even the welcome is left unread.
    ws_.write(boost::asio::buffer(
        json::serialize(json::object{{"type", "hello"}, {"role", "output"}, {"key", key}})));
  }

 private:
  // Declared before the stream, which is built on it and has to be destroyed first.
  boost::asio::io_context ioc_;
  boost::beast::websocket::stream<boost::asio::ip::tcp::socket> ws_;
};

TEST_P(Cloud, ARoomWithAStalledPageAndAFloodDoesNotHoldUpAnother) {
  const auto busy = create("Flot");
  const auto quiet = create("Calme");
  auto busy_control = page(busy, "control", busy.control);
  auto busy_output = page(busy, "output", busy.view);
  StalledPage stalled(port(), busy.id, busy.view);
  auto quiet_control = page(quiet, "control", quiet.control);
  auto quiet_output = page(quiet, "output", quiet.view);

  const std::string padding(16 * 1024, 'p');
  constexpr int kFlood = 1500;  // 24 MiB of states into the busy room
  // Sent without reading anything in between, so the server has the whole flood to handle while
  // the quiet room is tested.
  for (int i = 1; i <= kFlood; ++i) busy_control->send_json(state_frame(i, {{"padding", padding}}));
  // Meanwhile the other room's states all arrive, in order.
  for (int i = 1; i <= 20; ++i) {
    // Each state is awaited before the next is sent, so a delay caused by the busy room shows at
    // the exact state where it happens.
    quiet_control->send_json(state_frame(i));
    const auto state = quiet_output->next_of_type("state");
    ASSERT_TRUE(state) << "state " << i << " of the quiet room";
    EXPECT_EQ(state->at("state").at("updatedAt"), i);
  }
  // The busy room's reading page still gets its last state.
  EXPECT_TRUE(busy_output->next_matching(
      [](const json::value& m) {
        // Only the last state, number 1500, will do. Earlier ones are passed over, so the test
        // does not demand that each of them reaches the page.
        return m.at("type") == "state" && m.at("state").at("updatedAt") == kFlood;
      },
      std::chrono::seconds{30}));
}

TEST_P(Cloud, PagesGetTheEntryDocumentWithTheCloudMarker) {
  // The server adds this to the page as it serves it: the index.html written in SetUp has an
  // empty-handed head with only a title. The check wants it directly after the opening head tag.
  const std::string marker = R"(<meta name="tavelunelive-mode" content="cloud" />)";
  // Addresses inside a room match no file in the web folder and still get the entry document,
  // whether or not the room exists.
  for (const char* path : {"/", "/index.html", "/r/abcdefghij12/", "/r/abcdefghij12/output/main",
                           "/r/abcdefghij12/remote", "/remote"}) {
    const auto answer = get(path);
    EXPECT_EQ(answer.status, 200u) << path;
    EXPECT_NE(answer.body.find("<head>" + marker), std::string::npos) << path;
    EXPECT_EQ(answer.header("content-type"), "text/html; charset=utf-8") << path;
  }
  // The inner request fetches the current tag. Sending it back gives 304, so the page with its
  // marker can still be cached.
  const auto again = get("/", {{"if-none-match", get("/").header("etag")}});
  EXPECT_EQ(again.status, 304u);
  EXPECT_EQ(get("/assets/app-3f9a1c.js").body, "console.log('app');");
  // A missing asset is a 404. Answering with the entry document, as for pages, would hand HTML to
  // a script tag.
  EXPECT_EQ(get("/assets/missing.js").status, 404u);
}

// Each test runs once per store. The function gives the runs readable names in place of 0 and 1;
// GoogleTest wants these unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Stores, Cloud, ::testing::Values(Store::sqlite, Store::postgres),
                         [](const ::testing::TestParamInfo<Store>& store) {
                           return store.param == Store::sqlite ? "sqlite" : "postgres";
                         });

}  // namespace
}  // namespace tavelune::testing
