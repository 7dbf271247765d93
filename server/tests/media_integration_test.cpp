// Media upload and serving: the seven types, 415, 413, atomic storage across restarts, Range.
#include "support/fixture.hpp"
#include "support/media_samples.hpp"
#include "support/raw_ws.hpp"

#include <boost/asio/write.hpp>

#include <sys/socket.h>

namespace tavelune::testing {
namespace {

using namespace std::chrono_literals;

// A repeatable pattern that matches no media type: with seed 1 it starts 1, 32, 63. It serves for
// bodies that are refused before their content matters.
std::string bytes_of(std::size_t size, unsigned seed) {
  std::string out(size, '\0');
  for (std::size_t i = 0; i < size; ++i) out[i] = static_cast<char>((i * 31 + seed) & 0xFF);
  return out;
}

using Headers = std::vector<std::pair<std::string, std::string>>;

// The head of a video upload that declares `length` bytes.
std::string video_head(std::uint64_t length) {
  // The head alone, so that a test can send the body at its own pace, in part, or not at all.
  return "POST /api/media HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
         "video/mp4\r\nContent-Length: " +
         std::to_string(length) + "\r\n\r\n";
}

// Runs each test against a server with a 1 MiB upload limit. The index page is written before the
// start, so that `get("/")` can later show that the server still answers.
class Media : public ServerTest {
 protected:
  void SetUp() override {
    write_file(web_.path() / "index.html", kIndexHtml);
    start({"--max-upload", "1M"});
  }
  // Returns the URL under which the server will serve the file. The status check does not stop the
  // test, but an answer without "url" makes `at` throw, so no test goes on with an empty URL.
  std::string upload(const std::string& type, const std::string& body) {
    const auto answer = post("/api/media", body, {{"content-type", type}});
    EXPECT_EQ(answer.status, 200u) << type << " " << answer.body;
    EXPECT_EQ(answer.header("access-control-allow-origin"), "*");
    return std::string(json::parse(answer.body).at("url").as_string());
  }
};

TEST_F(Media, EachAcceptedTypeIsStoredAndServedBack) {
  const std::pair<const char*, const char*> types[] = {
      {"image/png", ".png"},      {"image/jpeg", ".jpg"}, {"image/webp", ".webp"},
      {"image/gif", ".gif"},      {"video/mp4", ".mp4"},  {"video/webm", ".webm"},
      {"video/quicktime", ".mov"}};
  // Asks for one byte more each time, 20,000 to 20,006, so that no two bodies are alike.
  unsigned seed = 0;
  for (const auto& [type, extension] : types) {
    const auto body = media_sample(type, 20'000 + seed);
    const auto url = upload(type, body);
    EXPECT_TRUE(url.starts_with("/media/")) << url;
    EXPECT_TRUE(url.ends_with(extension)) << url;
    const auto served = get(url);
    EXPECT_EQ(served.status, 200u);
    EXPECT_EQ(served.body, body) << type;
    EXPECT_EQ(served.header("content-type"), type);
    ++seed;
  }
  // One file for each upload: no temporary file stays beside the stored ones.
  EXPECT_EQ(files_in(data_.path() / "media"), 7u);
}

TEST_F(Media, RefusedTypesAre415AndLeaveNothing) {
  for (const char* type : {"text/html", "image/svg+xml", "application/octet-stream"}) {
    const auto answer = post("/api/media", "<svg/>", {{"content-type", type}});
    EXPECT_EQ(answer.status, 415u) << type;
  }
  EXPECT_EQ(files_in(data_.path() / "media"), 0u);
}

TEST_F(Media, BodiesOverTheLimitAre413AndLeaveNothing) {
  // Announced by Content-Length: refused before the body is read.
  const auto announced =
      post("/api/media", bytes_of(1024 * 1024 + 1, 1), {{"content-type", "video/mp4"}});
  // One byte over the limit. These bytes are no MP4 either, so 413 instead of 415 shows that the
  // size is judged before the content.
  EXPECT_EQ(announced.status, 413u);
  // Chunked, so only counting tells: refused once the limit is crossed.
  std::string chunked =
      "POST /api/media HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: video/mp4\r\n"
      "Transfer-Encoding: chunked\r\n\r\n";
  // 256 KiB is 0x40000, the chunk size written below. Four chunks reach the limit of 1 MiB exactly
  // and the fifth crosses it, with the sixth still to come.
  const std::string chunk = bytes_of(256 * 1024, 2);
  for (int i = 0; i < 6; ++i) chunked += "40000\r\n" + chunk + "\r\n";
  chunked += "0\r\n\r\n";
  EXPECT_EQ(http_raw(port(), chunked).status, 413u);
  EXPECT_EQ(files_in(data_.path() / "media"), 0u);
  // Exactly at the limit is fine.
  upload("video/mp4", media_sample("video/mp4", 1024 * 1024));
}

TEST_F(Media, FilesThatAreNotWhatTheyClaimAreRefusedAndLeaveNothing) {
  const std::string mp4 = media_sample("video/mp4", 4000);
  const std::string whole_png = png(1280, 720, 4000);
  // 415 means that the bytes are not of the declared type. 422 means that they are, but the file
  // is cut short or the picture too large. The "reason" field tells these apart for the client.
  const struct {
    const char* type;
    std::string body;
    unsigned status;
    const char* reason;
  } cases[] = {
      {"image/jpeg", "not a jpeg!\n", 415, "content"},  // a 12-byte text file named fake.jpg
      {"video/webm", mp4, 415, "content"},              // an MP4 named .webm
      {"image/png", media_sample("image/gif", 4000), 415, "content"},
      {"image/png", whole_png.substr(0, 2000), 422, "truncated"},
      {"video/mp4", mp4.substr(0, 3000), 422, "truncated"},
      {"image/png", png(8000, 8000, 4000), 422, "pixels"},  // 64 megapixels
  };
  for (const auto& c : cases) {
    const auto answer = post("/api/media", c.body, {{"content-type", c.type}});
    EXPECT_EQ(answer.status, c.status) << c.type << " " << answer.body;
    const auto body = json::parse(answer.body).as_object();
    EXPECT_EQ(body.at("reason"), c.reason) << answer.body;
  }
  // Sent once more to read the size in the answer, which lets a client tell the user how large the
  // picture was. The file itself is small, so only the dimensions in its header can cause the
  // refusal.
  const auto pixels =
      json::parse(post("/api/media", png(8000, 8000, 4000), {{"content-type", "image/png"}}).body)
          .as_object();
  EXPECT_EQ(pixels.at("width"), 8000);
  EXPECT_EQ(pixels.at("height"), 8000);
  // Counted before the QuickTime upload below, which does store a file.
  EXPECT_EQ(files_in(data_.path() / "media"), 0u);
  // QuickTime and MP4 are one container, whichever the browser names it.
  upload("video/quicktime", mp4);
}

TEST_F(Media, AStoredMediumIsDeletedUnlessOnAir) {
  const auto first = upload("image/png", media_sample("image/png", 5000));
  const auto second = upload("video/mp4", media_sample("video/mp4", 5000));
  // Files are served under /media/ but deleted under /api/media/, so only the part after the last
  // slash carries over.
  const auto name_of = [](const std::string& url) { return url.substr(url.rfind('/') + 1); };
  const auto remove = [&](const std::string& path, const Headers& headers = {}) {
    return http_request(port(), bhttp::verb::delete_, path, {}, headers).status;
  };
  EXPECT_EQ(remove("/api/media/" + name_of(first)), 204u);
  EXPECT_EQ(get(first).status, 404u);
  // A second deletion finds nothing and says so with 404, not 204.
  EXPECT_EQ(remove("/api/media/" + name_of(first)), 404u);
  EXPECT_EQ(files_in(data_.path() / "media"), 1u);

  // On air: the kept state shows it, so the screens would lose their picture.
  auto control = client("control");
  // The output client tells the test when the state has arrived. The deletion travels on a
  // connection of its own, so without this wait the server might handle it before the state.
  auto output = client("output");
  control->send_json(json::object{
      {"type", "state"},
      {"state",
       {{"updatedAt", 5}, {"background", {{"type", "video"}, {"url", second}, {"dim", 0.35}}}}}});
  // Relayed, so kept: the deletion is judged against it.
  ASSERT_TRUE(output->next_of_type("state"));
  EXPECT_EQ(remove("/api/media/" + name_of(second)), 409u);
  EXPECT_EQ(get(second).status, 200u);
  // A page of a foreign origin may not delete, and nothing outside the folder can be named.
  EXPECT_EQ(remove("/api/media/" + name_of(second), {{"origin", "https://evil.example"}}), 403u);
  EXPECT_EQ(remove("/api/media/..%2f..%2fetc%2fpasswd"), 404u);
  // Without a name the path is that of the upload route, which does not take DELETE.
  EXPECT_EQ(remove("/api/media"), 405u);
  // The newer state has no background, so the same deletion that gave 409 now succeeds. The wait
  // after it matters as much as the first one: a deletion handled too early would still meet the
  // old state.
  control->send_json(json::object{{"type", "state"}, {"state", {{"updatedAt", 6}}}});
  ASSERT_TRUE(output->next_of_type("state"));
  EXPECT_EQ(remove("/api/media/" + name_of(second)), 204u);
  EXPECT_EQ(files_in(data_.path() / "media"), 0u);
}

TEST_F(Media, ARefusalIsReadByAClientStillSendingItsBody) {
  // Declared too large: refused at once, and the client that goes on sending (browsers do) still
  // reads the answer instead of a reset.
  constexpr std::uint64_t kSent = 200ull * 1024 * 1024;
  const std::string declared = video_head(kSent);
  const auto refused = answer_while_sending(port(), declared, kSent);
  EXPECT_EQ(refused.status, 413u);
  EXPECT_FALSE(refused.reset);
  // Only the head is sent this time, so the answer cannot depend on any byte of the body. It names
  // the limit in bytes, 1,048,576 for "1M".
  EXPECT_EQ(json::parse(http_raw(port(), declared).body).at("maxBytes"), 1024 * 1024);
  // Chunked: refused where the limit is crossed, mid-body.
  const std::string chunked =
      "POST /api/media HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: video/mp4\r\n"
      "Transfer-Encoding: chunked\r\n\r\n" +
      std::string("2000000\r\n");  // one 32 MiB chunk, sent as it comes
  const auto crossed = answer_while_sending(port(), chunked, 32ull * 1024 * 1024);
  EXPECT_EQ(crossed.status, 413u);
  EXPECT_FALSE(crossed.reset);
  EXPECT_EQ(files_in(data_.path() / "media"), 0u);
  // The server goes on serving others after both refusals.
  EXPECT_EQ(get("/").status, 200u);
}

TEST_F(Media, ADiskThatFillsDuringAnUploadIsAnswered507) {
  // The fixture's server is replaced by one with other options on the same data folder, so the
  // first has to stop before the second starts.
  server_->stop();
  // A limit on file size makes writes fail past 256 KiB, which plays the part of a full disk. The
  // upload limit is raised to 64M so that the 16 MiB body below meets the failing write and not a
  // 413. The picture of 100 KiB at the end stays under both.
  constexpr std::uint64_t kFileSizeLimit = 256 * 1024;
  server_ = std::make_unique<ServerProcess>(
      std::vector<std::string>{"--static", web_.path().string(), "--data", data_.path().string(),
                               "--max-upload", "64M"},
      SpawnOptions{.file_size_limit = kFileSizeLimit});
  constexpr std::uint64_t kBody = 16ull * 1024 * 1024;
  const auto full = answer_while_sending(port(), video_head(kBody), kBody);
  EXPECT_EQ(full.status, 507u);
  EXPECT_FALSE(full.reset);
  // Sent whole by the plain client, to read the text of the answer as well as its status.
  const auto answer =
      post("/api/media", media_sample("video/mp4", 1024 * 1024), {{"content-type", "video/mp4"}});
  EXPECT_EQ(answer.status, 507u);
  // "File too large" is the system's own message for a write past the limit (EFBIG), so the answer
  // passes on the cause.
  EXPECT_NE(answer.body.find("too large"), std::string::npos) << answer.body;  // the reason
  EXPECT_EQ(files_in(data_.path() / "media"), 0u);
  // What fits is still stored.
  upload("image/png", media_sample("image/png", 100 * 1024));
}

TEST_F(Media, AnEmptyFileIsRefusedAndStoresNothing) {
  // The content check would call an empty file `other_type`, which is answered 415; 400 shows that
  // emptiness is caught separately.
  EXPECT_EQ(post("/api/media", "", {{"content-type", "image/png"}}).status, 400u);
  // A chunked head gives no length, so the server learns that the body is empty only from the
  // closing chunk of size 0.
  const auto chunked =
      http_raw(port(),
               "POST /api/media HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: image/png\r\n"
               "Transfer-Encoding: chunked\r\nConnection: close\r\n\r\n0\r\n\r\n");
  EXPECT_EQ(chunked.status, 400u);
  EXPECT_EQ(files_in(data_.path() / "media"), 0u);
}

TEST_F(Media, AFolderThatCannotBeWrittenIsReportedAtStartUp) {
  // Root is not bound by permission bits. Unless the server can be started without that right, the
  // folder would stay writable for it and the test would show nothing.
  if (!can_drop_file_override()) GTEST_SKIP() << "cannot start a server without file override";
  upload("image/png", media_sample("image/png", 100));
  // The upload above is the only file in the folder, so the first entry is that one.
  const auto existing = *std::filesystem::directory_iterator(data_.path() / "media");
  const auto url = "/media/" + existing.path().filename().string();
  server_->stop();
  // Read and execute still allow listing the folder and opening its files, but not creating or
  // removing entries. That is why the stored picture can be served below while uploads fail.
  std::filesystem::permissions(data_.path() / "media", std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::owner_exec);
  const auto err_file = web_.path() / "stderr.txt";
  server_ = std::make_unique<ServerProcess>(
      std::vector<std::string>{"--static", web_.path().string(), "--data", data_.path().string()},
      SpawnOptions{.stderr_file = err_file, .without_file_override = true});
  const std::string err = read_file(err_file);
  EXPECT_NE(err.find("cannot be written"), std::string::npos) << err;
  // One line exactly: the problem is reported once, with no other warning beside it.
  EXPECT_EQ(lines_in(err), 1u) << err;
  // Uploads say why at once; what is stored is still served.
  const auto refused = post("/api/media", bytes_of(100, 8), {{"content-type", "image/png"}});
  // The body is no PNG, so 503 and not 415 shows that the state of the folder is judged before the
  // content.
  EXPECT_EQ(refused.status, 503u);
  EXPECT_NE(refused.body.find("cannot be written"), std::string::npos) << refused.body;
  EXPECT_EQ(get(url).status, 200u);
  // Removing entries needs write permission on the folder, so it is given back before the test's
  // files are cleared away.
  std::filesystem::permissions(data_.path() / "media", std::filesystem::perms::owner_all);
}

TEST_F(Media, ABrokenUploadLeavesNothingBehind) {
  {
    // The socket lives only in this block, and its destructor closes the connection. By then
    // 100,000 of the 500,000 declared bytes are sent, an amount within the upload limit, so only
    // the missing rest can end the upload.
    boost::asio::io_context ioc;
    boost::asio::ip::tcp::socket socket(ioc);
    socket.connect({boost::asio::ip::make_address("127.0.0.1"), port()});
    const std::string head =
        "POST /api/media HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: image/png\r\nContent-Length: "
        "500000\r\n\r\n";
    boost::asio::write(socket, boost::asio::buffer(head + bytes_of(100'000, 4)));
  }  // the connection drops mid-body
  // The server notices the end of the connection and removes the partial file.
  await_dropped_upload(data_.path() / "media", 0);
  EXPECT_EQ(files_in(data_.path() / "media"), 0u);
  EXPECT_EQ(get("/").status, 200u);
}

TEST_F(Media, FilesOutlastARestart) {
  const auto body = media_sample("image/webp", 5000);
  const auto url = upload("image/webp", body);
  // The new server works on the same data folder, and its clean-up at start has to spare finished
  // files.
  restart({"--max-upload", "1M"});
  EXPECT_EQ(get(url).body, body);
}

TEST_F(Media, RangesLetVideosSeek) {
  const auto body = media_sample("video/mp4", 10'000);
  const auto url = upload("video/mp4", body);
  // Both ends of a range are inclusive, so 100-199 is 100 bytes.
  const auto part = get(url, {{"range", "bytes=100-199"}});
  EXPECT_EQ(part.status, 206u);
  EXPECT_EQ(part.body, body.substr(100, 100));
  EXPECT_EQ(part.header("content-range"), "bytes 100-199/10000");
  EXPECT_EQ(part.header("accept-ranges"), "bytes");
  // A range that covers the whole file is still answered 206, not 200.
  const auto open_ended = get(url, {{"range", "bytes=0-"}});
  EXPECT_EQ(open_ended.status, 206u);
  EXPECT_EQ(open_ended.body, body);
  // A range without a start counts from the end: the last 10 of 10,000 bytes begin at 9990.
  const auto suffix = get(url, {{"range", "bytes=-10"}});
  EXPECT_EQ(suffix.body, body.substr(9990));
  const auto past_end = get(url, {{"range", "bytes=20000-"}});
  EXPECT_EQ(past_end.status, 416u);
  EXPECT_EQ(past_end.header("content-range"), "bytes */10000");
  EXPECT_EQ(get(url).header("accept-ranges"), "bytes");
  // The end has more digits than a 64-bit integer can hold. It has to be cut back to the last
  // byte, 9999, and neither wrap round nor turn the range into an invalid one.
  const auto huge_end = get(url, {{"range", "bytes=9000-99999999999999999999999"}});
  EXPECT_EQ(huge_end.status, 206u);
  EXPECT_EQ(huge_end.header("content-range"), "bytes 9000-9999/10000");
  // Compared inside EXPECT_TRUE so that a failure prints the length and not a thousand binary
  // bytes.
  EXPECT_TRUE(huge_end.body == body.substr(9000)) << huge_end.body.size() << " bytes";
  // This name has the form the server gives its files but was not stored; the next one does not
  // have that form. Both get the same 404.
  EXPECT_EQ(get("/media/0123456789abcdef0123456789abcdef.mp4").status, 404u);
  EXPECT_EQ(get("/media/..%2f..%2fetc%2fpasswd").status, 404u);
}

TEST_F(Media, CrossOriginPreflightsAreAccepted) {
  const auto preflight = http_request(port(), bhttp::verb::options, "/api/media", {},
                                      {{"origin", "tavelune://localhost"},
                                       {"access-control-request-method", "POST"},
                                       {"access-control-request-headers", "content-type"}});
  EXPECT_EQ(preflight.status, 204u);
  EXPECT_EQ(preflight.header("access-control-allow-origin"), "*");
  EXPECT_NE(preflight.header("access-control-allow-methods").find("POST"), std::string::npos);
  // The allowed headers repeat what the preflight asked for: one name here, two in the request
  // below.
  EXPECT_EQ(preflight.header("access-control-allow-headers"), "content-type");
  const auto control =
      http_request(port(), bhttp::verb::options, "/api/blackout", {},
                   {{"origin", "http://192.168.1.30:5173"},
                    {"access-control-request-method", "POST"},
                    {"access-control-request-headers", "content-type, authorization"}});
  EXPECT_EQ(control.status, 204u);
  EXPECT_EQ(control.header("access-control-allow-headers"), "content-type, authorization");
}

}  // namespace
}  // namespace tavelune::testing
