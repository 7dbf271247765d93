// Requests that are not HTTP, or not HTTP we take: each is told why before the connection closes,
// and a flood of them cannot fill the log.
#include "support/fixture.hpp"
#include "support/raw_ws.hpp"

namespace tavelune::testing {
namespace {

using namespace std::chrono_literals;

// The status of the one answer to `bytes`, or 0 when the connection closed without one.
unsigned answer_status(unsigned short port, const std::string& bytes) {
  RawSocket socket(port);
  socket.send(bytes);
  socket.closed_by_server(5s);
  const auto& in = socket.input();
  if (!in.starts_with("HTTP/1.1 ")) return 0;
  return static_cast<unsigned>(std::stoul(in.substr(9, 3)));
}

class HttpErrors : public ServerTest {};

TEST_F(HttpErrors, MalformedRequestsAreAnswered400BeforeTheClose) {
  const std::pair<std::string, unsigned> cases[] = {
      {"GARBAGE\r\n\r\n", 400},
      {"GET / HTTP/9.9\r\nHost: x\r\n\r\n", 400},
      {"GET / HTTP/1.1\r\nHost: x\r\nNo colon here\r\n\r\n", 400},
      {"GET / HTTP/1.1\r\nHost: x\r\nContent-Length: abc\r\n\r\n", 400},
      {"POST /api/clear HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n",
       400},
      {std::string("\x16\x03\x01\x00\xa5\x01\x00\x00\xa1\x03\x03", 11) + "\r\n\r\n", 400},  // TLS
      {"GET / HTTP/1.1\r\nHost: x\r\nX-Big: " + std::string(20 * 1024, 'b') + "\r\n\r\n", 431},
  };
  for (const auto& [bytes, status] : cases)
    EXPECT_EQ(answer_status(port(), bytes), status) << bytes.substr(0, 40);
  EXPECT_EQ(get("/").status, 200u);
}

TEST_F(HttpErrors, AmbiguousFramingIsRefusedAndNothingAfterItIsRead) {
  // Each would be read one way by us and possibly another by a proxy in front: a request smuggled
  // inside another. A second request follows each, and must never be answered.
  const std::string next = "GET /api/state HTTP/1.1\r\nHost: x\r\n\r\n";
  const std::pair<std::string, unsigned> cases[] = {
      {"POST /api/clear HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: xchunked\r\n"
       "Content-Length: 5\r\n\r\nhello",
       400},
      {"POST /api/clear HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: gzip, chunked\r\n\r\n"
       "0\r\n\r\n",
       501},
      {"POST /api/clear HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: gzip\r\n"
       "Transfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
       501},
      {"POST /api/clear HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked, gzip\r\n\r\n", 400},
      {"POST /api/clear HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: identity\r\n\r\n", 400},
      {"POST /api/clear HTTP/1.0\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 400},
      {"GET /api/state HTTP/1.1\r\n\r\n", 400},
      {"GET /api/state HTTP/1.1\r\nHost: a\r\nHost: b\r\n\r\n", 400},
      {"GET /api/state HTTP/1.1\r\nHost: a, b\r\n\r\n", 400},
  };
  for (const auto& [bytes, status] : cases) {
    RawSocket socket(port());
    socket.send(bytes + next);
    socket.closed_by_server(5s);
    const auto& in = socket.input();
    EXPECT_TRUE(in.starts_with("HTTP/1.1 " + std::to_string(status))) << bytes << "\n" << in;
    const auto first = in.find("Server: tavelunelive-server");
    EXPECT_EQ(in.find("Server: tavelunelive-server", first + 1), std::string::npos) << bytes << "\n"
                                                                                    << in;
  }
  // Without Host is fine in HTTP/1.0, and an empty Host is what RFC 9112 asks when there is none.
  EXPECT_EQ(answer_status(port(), "GET /api/state HTTP/1.1\r\nHost:\r\nConnection: close\r\n\r\n"),
            200u);
  RawSocket old(port());
  old.send("GET /api/state HTTP/1.0\r\n\r\n");
  old.closed_by_server(5s);
  EXPECT_TRUE(old.input().starts_with("HTTP/1.0 200")) << old.input();
}

TEST_F(HttpErrors, AFloodOfMalformedRequestsLeavesAFewLinesInTheLog) {
  const auto err_file = data_.path() / "stderr.txt";
  server_->stop();
  server_ =
      std::make_unique<ServerProcess>(std::vector<std::string>{"--static", web_.path().string()},
                                      SpawnOptions{.stderr_file = err_file});
  constexpr int kFlood = 200;
  for (int i = 0; i < kFlood; ++i)
    answer_status(port(), "GARBAGE " + std::to_string(i) + "\r\n\r\n");
  server_->stop();  // the summary of what was held back is written on the way out
  const std::string err = read_file(err_file);
  EXPECT_LE(lines_in(err), 3u) << err;
  EXPECT_NE(err.find("malformed request"), std::string::npos) << err;
  EXPECT_NE(err.find(std::to_string(kFlood - 1) + " more malformed requests"), std::string::npos)
      << err;
}

}  // namespace
}  // namespace tavelune::testing
