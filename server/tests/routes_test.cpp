// The server's answers decided from a request and a context, with no socket: what a head leads to
// (refused unread, an upgrade, an upload, a body to read) and what a read request is answered.
#include "server/routes.hpp"

#include "cloud/cloud_service.hpp"
#include "relay/relay_host.hpp"
#include "relay/room.hpp"

#include <gtest/gtest.h>
#include <boost/asio/buffer.hpp>
#include <boost/asio/io_context.hpp>

#include <filesystem>
#include <fstream>

#include <stdlib.h>

namespace tavelune::server {
namespace {

namespace fs = std::filesystem;
namespace beast = boost::beast;
using Status = bhttp::status;
using Fields = std::vector<std::pair<std::string_view, std::string_view>>;

// The fixture's head and get send this as Host with their requests. It repeats the address and
// port that the fixture's context reports, so a page whose origin names the same host and port
// belongs to the relay itself.
constexpr std::string_view kHost = "192.168.1.20:8080";
const auto kPeer = boost::asio::ip::make_address("192.168.1.30");

// What the message writes, read back as a client would.
bhttp::response<bhttp::string_body> written(bhttp::message_generator message, bool head = false) {
  // The message is serialized into this one string first and parsed afterwards, so a test sees the
  // status, fields and body that would really go out, not the object the handler built.
  std::string bytes;
  beast::error_code ec;
  // prepare exposes the next piece of the message and consume moves past it; without the consume
  // at the end, the loop would see the same bytes for ever.
  while (!message.is_done()) {
    const auto buffers = message.prepare(ec);
    if (ec) throw beast::system_error(ec);
    // Measured before the copy, because the buffers may no longer be used once consume has been
    // called.
    const auto size = boost::asio::buffer_size(buffers);
    for (auto it = boost::asio::buffer_sequence_begin(buffers);
         it != boost::asio::buffer_sequence_end(buffers); ++it)
      bytes.append(static_cast<const char*>((*it).data()), (*it).size());
    message.consume(size);
  }
  bhttp::response_parser<bhttp::string_body> parser;
  // Without eager, put would stop once the header is parsed, and this single call would leave the
  // body unread.
  parser.eager(true);
  // An answer to HEAD may announce a Content-Length with no body behind it; skip makes the parser
  // complete after the header instead of waiting for those bytes.
  parser.skip(head);
  parser.put(boost::asio::buffer(bytes), ec);
  // A body with neither a length nor chunking ends with the connection, so the parser has to be
  // told that nothing more comes. For a body shorter than its announced length this sets an error,
  // thrown below.
  if (!parser.is_done()) parser.put_eof(ec);
  if (ec) throw beast::system_error(ec);
  return parser.release();
}

// Adds the fields of a WebSocket handshake to the caller's own, such as an origin. The key is
// fixed, so the accept value derived from it is fixed too and a test can look for it in the
// handshake answer.
Fields with_upgrade(Fields fields) {
  fields.insert(fields.end(), {{"connection", "Upgrade"},
                               {"upgrade", "websocket"},
                               {"sec-websocket-version", "13"},
                               {"sec-websocket-key", "dGhlIHNhbXBsZSBub25jZQ=="}});
  return fields;
}

// Gives each test a fresh folder on disk and a context for a local relay: a web client, a media
// store and one room. Tests then reset or add members of context_ to reach the other setups, and
// call head for the decision made before a body is read, or get for a complete answer.
class RoutesTest : public ::testing::Test {
 protected:
  RoutesTest() {
    // mkdtemp replaces the six trailing X in place, so the pattern has to be a writable string
    // that ends with them.
    std::string pattern = (fs::temp_directory_path() / "tavelune-routes-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
    fs::create_directories(folder_ / "web" / "assets");
    write(folder_ / "web" / "index.html", "<!doctype html><title>TaveluneLive</title>");
    write(folder_ / "web" / "assets" / "app-1a2b.js", "console.log(1)");
    // Lies next to the served folder, not in it, so only a path that climbs out of web could reach
    // it. It exists so that the refusal of such a path can't be mistaken for a missing file.
    write(folder_ / "secret.txt", "not served");
    // canonical fails on a path that doesn't exist, so the folders have to be created first.
    context_.static_root = fs::canonical(folder_ / "web");
    std::string problem;
    context_.media = media::MediaStore::open(folder_ / "data", problem);
    // Small enough to be passed with a declared length alone: the tests give 1001 or 5000 as a
    // number and never build such a body.
    context_.max_upload_bytes = 1000;
    // The clock stands still and the scheduler drops the callbacks it is given, so nothing the
    // room schedules runs during a test.
    context_.room = std::make_shared<relay::Room>(
        [] { return 1'800'000'000'000; }, [](std::chrono::milliseconds, std::function<void()>) {});
    context_.port = 8080;
    context_.addresses = [] { return std::vector<std::string>{"192.168.1.20"}; };
  }
  ~RoutesTest() override { fs::remove_all(folder_); }

  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before the next line runs.
  static void write(const fs::path& file, std::string_view text) {
    std::ofstream(file, std::ios::binary) << text;
  }

  // Length and chunking go straight into Head and are not written as fields, so a test can declare
  // a size without a matching Content-Length.
  HeadRoute head(bhttp::verb method, std::string_view target, const Fields& fields = {},
                 std::optional<std::uint64_t> length = std::nullopt, bool chunked = false) {
    // Assigning a whole new request drops the fields of the preceding call; without it, an origin
    // from one case would still be set in the next. The request is a member so that it outlives
    // this call and a failing check can print it.
    request_ = {method, target, 11};
    request_.set(bhttp::field::host, kHost);
    for (const auto& [name, value] : fields) request_.set(name, value);
    return route_head(Head{request_, length, chunked, kPeer}, context_);
  }

  // Takes other methods than GET too. The answer makes the full trip through written, and the
  // fields given here replace the default Host if they name it.
  bhttp::response<bhttp::string_body> get(bhttp::verb method, std::string_view target,
                                          const Fields& fields = {}) {
    bhttp::request<bhttp::string_body> request{method, target, 11};
    request.set(bhttp::field::host, kHost);
    for (const auto& [name, value] : fields) request.set(name, value);
    // Sets Content-Length to 0 for a POST or OPTIONS without a body, and leaves it out for GET and
    // HEAD.
    request.prepare_payload();
    return written(answer(request, context_, kPeer), method == bhttp::verb::head);
  }

  fs::path folder_;
  ServerContext context_;
  bhttp::request<bhttp::empty_body> request_;
};

// One refused head. A null length means that none was declared, which is not the same as a
// declared 0.
struct RefusedHead {
  const char* name;
  bhttp::verb method;
  const char* target;
  Fields fields;
  std::optional<std::uint64_t> length;
  Status status;
  const char* message;  // the start of it
};

TEST_F(RoutesTest, HeadsRefusedBeforeTheirBodyIsRead) {
  // Each case is acceptable but for the one thing it names. The refused media type declares 10
  // bytes, well within the limit of 1000, so only its type can be the cause; the PNG of 1001 bytes
  // has an accepted type and is one byte over. A length of 0 and no length at all get the same
  // answer.
  const RefusedHead cases[] = {
      {"a foreign page acting",
       bhttp::verb::post,
       "/api/next",
       {{"origin", "https://evil.example"}},
       2,
       Status::forbidden,
       "pages of https://evil.example may not drive this relay"},
      {"a foreign page reading the library",
       bhttp::verb::get,
       "/api/library-backup",
       {{"origin", "https://evil.example"}},
       std::nullopt,
       Status::forbidden,
       "pages of"},
      {"a foreign page joining", bhttp::verb::get, "/ws",
       with_upgrade({{"origin", "https://evil.example"}}), std::nullopt, Status::forbidden,
       "pages of"},
      {"a media type not accepted",
       bhttp::verb::post,
       "/api/media",
       {{"content-type", "text/html"}},
       10,
       Status::unsupported_media_type,
       "accepted types: image/png, image/jpeg"},
      {"a file past the upload limit",
       bhttp::verb::post,
       "/api/media",
       {{"content-type", "image/png"}},
       1001,
       Status::payload_too_large,
       "file too large"},
      {"an empty file",
       bhttp::verb::post,
       "/api/media",
       {{"content-type", "image/png"}},
       0,
       Status::bad_request,
       "empty file"},
      {"a file without any length",
       bhttp::verb::post,
       "/api/media",
       {{"content-type", "image/png"}},
       std::nullopt,
       Status::bad_request,
       "empty file"},
      {"a control body past its limit",
       bhttp::verb::post,
       "/api/next",
       {},
       kMaxJsonBodyBytes + 1,
       Status::payload_too_large,
       "body too large"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto route = head(c.method, c.target, c.fields, c.length);
    const auto* refused = std::get_if<Refuse>(&route);
    // ASSERT leaves the test at the first head that isn't refused, since the checks below go
    // through this pointer.
    ASSERT_TRUE(refused) << request_;
    EXPECT_EQ(refused->status, c.status);
    EXPECT_TRUE(refused->message.starts_with(c.message)) << refused->message;
  }
}

TEST_F(RoutesTest, AFileTooLargeSaysTheLimitAndAnswersAcrossOrigins) {
  const auto route = head(bhttp::verb::post, "/api/media", {{"content-type", "image/png"}}, 5000);
  const auto& refused = std::get<Refuse>(route);
  // as_uint64 throws if the number was stored as a signed one, so this checks the kind of the
  // value as well as its size.
  EXPECT_EQ(refused.details.at("maxBytes").as_uint64(), 1000u);
  // A browser hides an answer from a page of another origin unless it carries the CORS header, so
  // the limit would otherwise not reach that page.
  EXPECT_TRUE(refused.reply.cors);
}

TEST_F(RoutesTest, AcceptedHeadsGoWhereTheirBodyBelongs) {
  // An upload streams to a new file of the media store, within the upload limit.
  auto route = head(bhttp::verb::post, "/api/media", {{"content-type", "image/PNG; x=1"}}, 10);
  // The type was given as image/PNG with a parameter, so letter case and parameters must not count
  // in the comparison. The pointer leads into route and is stale once route is assigned again, so
  // its checks come first.
  const auto* upload = std::get_if<http::FileUpload>(&route);
  ASSERT_TRUE(upload);
  EXPECT_EQ(upload->max_bytes, 1000u);
  EXPECT_EQ(upload->temp_path.parent_path(), context_.media->folder());
  // Chunked, its length is only known at the end.
  route =
      head(bhttp::verb::post, "/api/media", {{"content-type", "video/webm"}}, std::nullopt, true);
  // The same missing length is refused as an empty file when the request isn't chunked.
  EXPECT_TRUE(std::holds_alternative<http::FileUpload>(route));
  // Without a data folder there is nowhere to put it.
  context_.library_backups.reset();
  route = head(bhttp::verb::put, "/api/library-backup", {}, 10);
  EXPECT_EQ(std::get<Refuse>(route).status, Status::service_unavailable);

  // The kept state is open to any page; a control request of our own network is read whole.
  route = head(bhttp::verb::get, "/api/state", {{"origin", "https://evil.example"}});
  // The same origin is refused for /api/library-backup, so what a foreign page may read depends on
  // the route.
  EXPECT_TRUE(std::holds_alternative<ReadBody>(route));
  route = head(bhttp::verb::post, "/api/next", {{"origin", "http://192.168.1.20:8080"}}, 2);
  EXPECT_TRUE(std::holds_alternative<ReadBody>(route));

  route = head(bhttp::verb::get, "/ws?room=abc", with_upgrade({}));
  const auto* upgrade = std::get_if<Upgrade>(&route);
  ASSERT_TRUE(upgrade);
  // The accept value that belongs to the fixed key in with_upgrade.
  EXPECT_NE(upgrade->handshake_answer.find("s3pPLMBiTxaQ9kYGzzhZRbK+xOo="), std::string::npos);
  EXPECT_EQ(upgrade->cloud_room, "");  // the local relay has one room
}

// One request and its expected answer, for requests without extra fields.
struct Answered {
  bhttp::verb method;
  const char* target;
  Status status;
  const char* body;           // the start of it; null: not checked
  const char* cache_control;  // null: not checked
};

TEST_F(RoutesTest, ReadRequestsAreAnsweredFromTheFolders) {
  // /output/main has no file behind it and still gets the entry document, while /missing.js is a
  // plain 404. The asset may be cached for 31536000 seconds, a year of 365 days, but the entry
  // document has to be checked again each time. The encoded dots are refused as a bad request, not
  // looked up. /api/state is null because nothing was kept in the room yet.
  const Answered cases[] = {
      {bhttp::verb::get, "/", Status::ok, "<!doctype html>", "no-cache"},
      {bhttp::verb::get, "/output/main?x=1", Status::ok, "<!doctype html>", "no-cache"},
      {bhttp::verb::get, "/assets/app-1a2b.js", Status::ok, "console.log",
       "public, max-age=31536000, immutable"},
      {bhttp::verb::get, "/assets/gone-9f8e.js", Status::not_found, "Not found", nullptr},
      {bhttp::verb::get, "/missing.js", Status::not_found, "Not found", nullptr},
      {bhttp::verb::get, "/%2e%2e/secret.txt", Status::bad_request, "Bad request", nullptr},
      {bhttp::verb::get, "/media/", Status::not_found, "Not found", nullptr},
      {bhttp::verb::get, "/media/nothing.png", Status::not_found, "Not found", nullptr},
      {bhttp::verb::post, "/index.html", Status::method_not_allowed, "Method not allowed", nullptr},
      {bhttp::verb::get, "/ws", Status::upgrade_required, "WebSocket only", nullptr},
      {bhttp::verb::get, "/api/nothing", Status::not_found, "{\"error\":\"no such API route\"}",
       nullptr},
      {bhttp::verb::get, "/api/info", Status::ok,
       "{\"port\":8080,\"addresses\":[\"192.168.1.20\"]}", nullptr},
      {bhttp::verb::get, "/api/state", Status::ok, "null", "no-store"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    const auto res = get(c.method, c.target);
    EXPECT_EQ(res.result(), c.status);
    if (c.body) {
      EXPECT_TRUE(res.body().starts_with(c.body)) << res.body();
    }
    if (c.cache_control) {
      EXPECT_EQ(res[bhttp::field::cache_control], c.cache_control);
    }
  }
}

TEST_F(RoutesTest, PreflightsAndWithoutTheWebClient) {
  // A preflight from the relay's own page is allowed; the same one from a foreign page is refused.
  auto res =
      get(bhttp::verb::options, "/api/next",
          {{"origin", "http://192.168.1.20:8080"}, {"access-control-request-method", "POST"}});
  EXPECT_EQ(res.result(), Status::no_content);
  EXPECT_EQ(res[bhttp::field::access_control_allow_origin], "*");
  res = get(bhttp::verb::options, "/api/next",
            {{"origin", "https://evil.example"}, {"access-control-request-method", "POST"}});
  EXPECT_EQ(res.result(), Status::forbidden);
  // The missing header is what makes a browser hold back the real request.
  EXPECT_EQ(res.count(bhttp::field::access_control_allow_origin), 0u);
  // Without an origin or a requested method this is a plain OPTIONS, answered with the methods the
  // path takes.
  res = get(bhttp::verb::options, "/");
  EXPECT_EQ(res.result(), Status::no_content);
  EXPECT_EQ(res[bhttp::field::allow], "GET, HEAD, OPTIONS");

  // The folder went missing: pages say so, the API still answers.
  context_.static_root.reset();
  context_.static_missing = true;
  res = get(bhttp::verb::get, "/remote");
  EXPECT_EQ(res.result(), Status::service_unavailable);
  EXPECT_TRUE(res.body().starts_with("TaveluneLive : pages indisponibles")) << res.body();
  EXPECT_EQ(get(bhttp::verb::get, "/api/state").result(), Status::ok);
}

TEST_F(RoutesTest, TheCloudServesItsEntryDocumentAndNamesTheRoomOfAPage) {
  // Declared before host, which is built on it, so it is destroyed after it. It is never run here.
  boost::asio::io_context ioc;
  relay::RelayHost host{ioc};
  std::string error;
  context_.cloud = cloud::CloudService::open(
      folder_ / "cloud", {&host}, [] { return 1'800'000'000'000; }, error);
  ASSERT_TRUE(context_.cloud) << error;
  // The cloud setup has neither the local media store nor the single local room, so the answers
  // below can't come from them.
  context_.media.reset();
  context_.room.reset();

  auto res = get(bhttp::verb::get, "/r/abcdef/remote");
  ASSERT_EQ(res.result(), Status::ok);
  EXPECT_NE(res.body().find("<title>TaveluneLive</title>"), std::string::npos);
  EXPECT_NE(res.body(), "<!doctype html><title>TaveluneLive</title>");  // it carries the marker
  // Copied, because the field is a view into res. The tag came with a room's page and is then
  // accepted for /index.html: both are the same document.
  const std::string etag(res[bhttp::field::etag]);
  EXPECT_EQ(get(bhttp::verb::get, "/index.html", {{"if-none-match", etag}}).result(),
            Status::not_modified);
  EXPECT_EQ(get(bhttp::verb::head, "/").body(), "");

  // A foreign page is no concern here: each room checks its keys.
  const auto route = head(bhttp::verb::get, "/ws?x=1&room=abcdef#top",
                          with_upgrade({{"origin", "https://elsewhere.example"}}));
  ASSERT_TRUE(std::holds_alternative<Upgrade>(route));
  // The room is found behind another parameter, and the fragment isn't taken as part of its name.
  EXPECT_EQ(std::get<Upgrade>(route).cloud_room, "abcdef");
  // No room was created, so the upload gets a 404, although the page and the upgrade for the same
  // name were accepted.
  EXPECT_EQ(std::get<Refuse>(
                head(bhttp::verb::post, "/api/r/abcdef/media", {{"content-type", "image/png"}}, 10))
                .status,
            Status::not_found);
  // The service was given a pointer to host, which dies when this test returns, while context_
  // lives on in the fixture; so it is stopped first.
  context_.cloud->stop();
}

TEST(ClientAddress, TheProxysLastEntryCountsOnlyWhenTrusted) {
  bhttp::request<bhttp::empty_body> request{bhttp::verb::post, "/api/rooms", 11};
  // insert keeps both fields, where set would replace the first. The client is the last entry of
  // the last field, not of the first.
  request.insert("x-forwarded-for", "203.0.113.9, 198.51.100.4");
  request.insert("x-forwarded-for", "198.51.100.7");
  EXPECT_EQ(client_of_request(request, kPeer, true).key, "198.51.100.7");
  // Without trust the header is ignored and the connection's own peer counts.
  EXPECT_EQ(client_of_request(request, kPeer, false).key, "192.168.1.30");
  // erase removes both fields of that name, so even a trusted proxy leaves only the peer to go by.
  request.erase("x-forwarded-for");
  EXPECT_EQ(client_of_request(request, kPeer, true).key, "192.168.1.30");
}

}  // namespace
}  // namespace tavelune::server
