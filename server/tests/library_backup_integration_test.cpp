// PUT and GET /api/library-backup on the real binary: the size limit, what is kept, atomic
// storage across a broken upload and a restart, and what other origins may do.
#include "support/fixture.hpp"
#include "support/raw_ws.hpp"

#include <boost/asio/write.hpp>

namespace tavelune::testing {
namespace {

// Thirteen uploads must leave this many entries in the listing and this many files in the folder.
constexpr std::size_t kKept = 10;
// 67,108,864 bytes. The limit is inclusive: a body of exactly this size is stored, one byte more
// is refused.
constexpr std::size_t kLimitBytes = 64u * 1024 * 1024;

// `n` lands in `savedAt`, so two calls with different numbers never give the same body, and a test
// can tell which snapshot came back. Each unit of `padding` adds exactly one byte, which lets a
// test hit a size to the byte.
std::string snapshot(int n, std::size_t padding = 0) {
  return R"({"format":"tavelunelive.library","version":1,"savedAt":)" + std::to_string(n) +
         R"(,"items":[],"pad":")" + std::string(padding, 'x') + "\"}";
}

class LibraryBackup : public ServerTest {
 protected:
  // `headers` is taken by value, so the content type added here does not reach the caller's list,
  // which the origin test goes on to use for its GET requests.
  HttpAnswer put(const std::string& body,
                 std::vector<std::pair<std::string, std::string>> headers = {}) {
    headers.emplace_back("content-type", "application/json");
    return http_request(port(), bhttp::verb::put, "/api/library-backup", body, headers);
  }
  // A wrong status is only recorded; a body without a `backups` array then throws and ends the
  // test.
  json::array listed() {
    const auto answer = get("/api/library-backup");
    EXPECT_EQ(answer.status, 200u);
    return json::parse(answer.body).at("backups").as_array();
  }
  std::filesystem::path folder() const { return data_.path() / "library-backups"; }
};

TEST_F(LibraryBackup, StoresSnapshotsAndGivesThemBackNewestFirst) {
  // With nothing stored yet the route answers 200 and an empty array, not an error.
  EXPECT_EQ(listed(), json::array{});
  std::vector<std::string> ids;
  for (int n = 0; n < 3; ++n) {
    const auto answer = put(snapshot(n));
    ASSERT_EQ(answer.status, 201u) << answer.body;
    const auto entry = json::parse(answer.body).as_object();
    EXPECT_EQ(entry.at("bytes").to_number<std::size_t>(), snapshot(n).size());
    // The uploaded bodies carry 0, 1 and 2 as `savedAt`, so a value this large (milliseconds, late
    // 2023 or after) cannot have been copied from them.
    EXPECT_GT(entry.at("savedAt").to_number<std::int64_t>(), 1'700'000'000'000);
    ids.emplace_back(entry.at("id").as_string());
  }
  const auto list = listed();
  ASSERT_EQ(list.size(), 3u);
  // `ids` is in upload order and the list runs the other way, so the last upload, `ids[2]`, comes
  // first.
  EXPECT_EQ(list[0].at("id").as_string(), ids[2]);
  EXPECT_EQ(list[2].at("id").as_string(), ids[0]);
  const auto one = get("/api/library-backup/" + ids[1]);
  EXPECT_EQ(one.status, 200u);
  // The body must come back byte for byte, not parsed and written out anew.
  EXPECT_EQ(one.body, snapshot(1));
  EXPECT_EQ(one.header("content-type"), "application/json");
  EXPECT_EQ(one.header("cache-control"), "no-store");

  // The count and the oldest body are asked for again, so neither may depend on what the first
  // process held in memory.
  restart();
  EXPECT_EQ(listed().size(), 3u);
  EXPECT_EQ(get("/api/library-backup/" + ids[0]).body, snapshot(0));
}

TEST_F(LibraryBackup, KeepsTheLastTen) {
  std::vector<std::string> ids;
  // 13 uploads less 10 kept drops n = 0, 1 and 2. That makes `ids[3]` the oldest survivor and
  // `ids[2]` the last one to answer 404.
  for (int n = 0; n < 13; ++n)
    ids.emplace_back(json::parse(put(snapshot(n)).body).at("id").as_string());
  const auto list = listed();
  ASSERT_EQ(list.size(), kKept);
  EXPECT_EQ(list.front().at("id").as_string(), ids.back());
  EXPECT_EQ(list.back().at("id").as_string(), ids[3]);
  EXPECT_EQ(get("/api/library-backup/" + ids[2]).status, 404u);
  // Counts files as well as entries: a dropped snapshot must leave the disk too, and no temporary
  // file may stay behind.
  EXPECT_EQ(files_in(folder()), kKept);
}

TEST_F(LibraryBackup, RefusesWhatIsNotALibraryBackupAndKeepsWhatItHad) {
  ASSERT_EQ(put(snapshot(1)).status, 201u);
  // In turn: another format, an array, JSON cut short, an empty body, and text that is not JSON.
  // The snapshot stored first shows that a refusal does not cost an existing one.
  for (const char* body : {R"({"format":"tavelunelive.item"})", "[1,2]", "{\"format\":", "", "x"})
    EXPECT_EQ(put(body).status, 400u) << body;
  EXPECT_EQ(listed().size(), 1u);
  EXPECT_EQ(files_in(folder()), 1u);
}

TEST_F(LibraryBackup, RefusesSnapshotsOverTheLimitAndLeavesNothing) {
  // Announced by Content-Length: refused before the body is read.
  std::string head =
      "PUT /api/library-backup HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
      "application/json\r\nContent-Length: " +
      std::to_string(kLimitBytes + 1) + "\r\n\r\n";
  // Only one body byte follows the head, so the 413 can come from the declared 67,108,865 bytes
  // alone, not from counting.
  EXPECT_EQ(http_raw(port(), head + "{").status, 413u);
  // A gigabyte declared, and a client that sends on regardless: it still reads the refusal.
  const std::string gigabyte =
      "PUT /api/library-backup HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
      "application/json\r\nContent-Length: 1073741824\r\n\r\n";
  const auto refused = answer_while_sending(port(), gigabyte, 2 * kLimitBytes);
  EXPECT_EQ(refused.status, 413u);
  // A TCP reset can discard an answer the client has not read yet, so the status alone is not
  // enough: the connection must not be reset either.
  EXPECT_FALSE(refused.reset);
  // Chunked, so only counting tells: refused once the limit is crossed.
  std::string chunked =
      "PUT /api/library-backup HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
      "application/json\r\nTransfer-Encoding: chunked\r\n\r\n";
  // 1 MiB is 100000 in hexadecimal, the size written before each chunk below. Change one and the
  // other must follow, or the chunked framing breaks.
  const std::string chunk(1024 * 1024, 'x');
  // `<=` makes 65 chunks: 64 fill the limit exactly and the 65th crosses it.
  for (std::size_t i = 0; i <= kLimitBytes / chunk.size(); ++i)
    chunked += "100000\r\n" + chunk + "\r\n";
  chunked += "0\r\n\r\n";
  EXPECT_EQ(http_raw(port(), chunked).status, 413u);
  // Covers all three refusals at once, including any temporary file the chunked upload may have
  // begun.
  EXPECT_EQ(files_in(folder()), 0u);
  // Just under the limit is stored.
  const auto fits = snapshot(1, kLimitBytes - snapshot(1).size());
  // The padding is the limit less the length of the unpadded snapshot, so this body sits on the
  // limit itself. The assertion guards that sum should `snapshot` change.
  ASSERT_EQ(fits.size(), kLimitBytes);
  EXPECT_EQ(put(fits).status, 201u);
}

TEST_F(LibraryBackup, ABrokenUploadLeavesNothingAndTheOthersIntact) {
  ASSERT_EQ(put(snapshot(1)).status, 201u);
  {
    // The inner scope matters: the socket's destructor closes the connection at its end, while the
    // server is still owed most of the body.
    boost::asio::io_context ioc;
    boost::asio::ip::tcp::socket socket(ioc);
    socket.connect({boost::asio::ip::make_address("127.0.0.1"), port()});
    // 500,000 bytes are announced but only a little over 100,000 sent. What is sent is a complete,
    // well-formed snapshot, so only the missing length shows that the upload broke off.
    const std::string head =
        "PUT /api/library-backup HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
        "Content-Length: 500000\r\n\r\n";
    boost::asio::write(socket, boost::asio::buffer(head + snapshot(2, 100'000)));
  }  // the connection drops mid-body
  // The server notices the closed connection in its own time, so the folder is not judged straight
  // after the close.
  await_dropped_upload(folder(), 1);
  EXPECT_EQ(files_in(folder()), 1u);
  const auto list = listed();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(get("/api/library-backup/" + std::string(list[0].at("id").as_string())).body,
            snapshot(1));
}

TEST_F(LibraryBackup, MethodsAndNamesOutsideTheRouteAreRefused) {
  // The body is a valid snapshot, so the refusal can only be about the method.
  EXPECT_EQ(post("/api/library-backup", snapshot(1)).status, 405u);
  EXPECT_EQ(http_request(port(), bhttp::verb::delete_, "/api/library-backup").status, 405u);
  // A client may not choose the id: PUT works on the collection, not on a single snapshot.
  EXPECT_EQ(http_request(port(), bhttp::verb::put, "/api/library-backup/1767182400000-0a1b2c3d",
                         snapshot(1))
                .status,
            405u);
  // This id has the right shape but was never stored. The next two try encoded slashes that would
  // climb out of the folder, and a longer path that merely begins with the route's name.
  EXPECT_EQ(get("/api/library-backup/1767182400000-0a1b2c3d").status, 404u);
  EXPECT_EQ(get("/api/library-backup/..%2f..%2fetc%2fpasswd").status, 404u);
  EXPECT_EQ(get("/api/library-backupx").status, 404u);
}

TEST_F(LibraryBackup, OnlyOurPagesAndToolsMayStoreOrReadSnapshots) {
  // Stored before the cases so that each has a snapshot to ask for. With three more from the
  // allowed cases the total is four, well under ten, so this id is not pushed out midway.
  ASSERT_EQ(put(snapshot(0)).status, 201u);
  const std::string id(listed()[0].at("id").as_string());
  struct Case {
    std::string origin;  // empty: no Origin header (curl, scripts)
    bool allowed;
  };
  // The second case uses the server's own port on a foreign host: a matching port must not be
  // enough. The last is a private network address.
  const Case cases[] = {
      {"https://evil.example", false},
      {"http://evil.example:" + std::to_string(port()), false},
      {"", true},
      {"tavelune://localhost", true},
      {"http://192.168.1.20:8080", true},
  };
  for (const auto& c : cases) {
    const std::string label = c.origin.empty() ? "(no origin)" : c.origin;
    std::vector<std::pair<std::string, std::string>> headers;
    if (!c.origin.empty()) headers.emplace_back("origin", c.origin);
    const auto stored = put(snapshot(1), headers);
    EXPECT_EQ(stored.status, c.allowed ? 201u : 403u) << label;
    if (c.allowed) {
      EXPECT_EQ(stored.header("access-control-allow-origin"), "*") << label;
    }
    // A snapshot is the church's library: a foreign page may not read it either.
    EXPECT_EQ(get("/api/library-backup", headers).status, c.allowed ? 200u : 403u) << label;
    const auto one = get("/api/library-backup/" + id, headers);
    EXPECT_EQ(one.status, c.allowed ? 200u : 403u) << label;
    // Looks into the body as well as at the status, so a 403 that still carried the snapshot would
    // fail.
    EXPECT_EQ(one.body.find("tavelunelive.library") != std::string::npos, c.allowed) << label;
    // A preflight belongs to a cross-origin request and carries an Origin, so the case without one
    // skips it.
    if (!c.origin.empty()) {
      const auto preflight = http_request(port(), bhttp::verb::options, "/api/library-backup", {},
                                          {{"origin", c.origin},
                                           {"access-control-request-method", "PUT"},
                                           {"access-control-request-headers", "content-type"}});
      EXPECT_EQ(preflight.status, c.allowed ? 204u : 403u) << label;
      if (c.allowed) {
        EXPECT_NE(preflight.header("access-control-allow-methods").find("PUT"), std::string::npos);
      }
    }
  }
  EXPECT_EQ(listed().size(), 4u);  // the first, and one from each allowed case
}

TEST_F(LibraryBackup, WithoutADataFolderTheRouteSaysSo) {
  // The replacement gets `--static` but no `--data`. Both methods must then answer 503, which
  // tells a missing folder apart from an unknown route (404).
  server_->stop();
  server_ =
      std::make_unique<ServerProcess>(std::vector<std::string>{"--static", web_.path().string()});
  EXPECT_EQ(put(snapshot(1)).status, 503u);
  EXPECT_EQ(get("/api/library-backup").status, 503u);
}

}  // namespace
}  // namespace tavelune::testing
