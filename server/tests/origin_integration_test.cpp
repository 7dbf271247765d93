// Which pages may drive the relay: control requests, uploads, preflights and /ws from allowed and
// foreign origins, and requests without any Origin (external tools).
#include "support/fixture.hpp"
#include "support/media_samples.hpp"
#include "support/raw_ws.hpp"

namespace tavelune::testing {
namespace {

using Headers = std::vector<std::pair<std::string, std::string>>;

class Origins : public ServerTest {
 protected:
  void SetUp() override {
    write_file(web_.path() / "index.html", kIndexHtml);
    start({"--allow-origin", "https://regie.example.org"});
  }
  std::vector<std::pair<std::string, std::string>> with_origin(
      const std::string& origin, std::vector<std::pair<std::string, std::string>> headers = {}) {
    if (!origin.empty()) headers.emplace_back("origin", origin);
    return headers;
  }
  std::size_t stored_media() {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(data_.path() / "media")) {
      (void)entry;
      ++count;
    }
    return count;
  }
};

TEST_F(Origins, ForeignPagesCannotActButToolsAndOurPagesCan) {
  struct Case {
    std::string origin;  // empty: no Origin header (Companion, curl, scripts)
    bool allowed;
  };
  // Foreign ones first, so that "nothing happened" can be checked before anything did.
  const Case cases[] = {
      {"https://evil.example", false},
      {"null", false},
      {"http://evil.example:" + std::to_string(port()), false},  // a name rebound onto us
      {"", true},
      {"tavelune://localhost", true},
      {"http://127.0.0.1:" + std::to_string(port()), true},
      {"http://192.168.1.20:8080", true},
      {"https://regie.example.org", true},
  };
  for (const auto& c : cases) {
    const std::string label = c.origin.empty() ? "(no origin)" : c.origin;
    const unsigned acted = c.allowed ? 200u : 403u;
    // A simple request a browser sends cross-origin without asking first.
    const auto control = post("/api/blackout", R"({"on":true})",
                              with_origin(c.origin, {{"content-type", "text/plain"}}));
    EXPECT_EQ(control.status, acted) << label;
    const auto upload = post("/api/media", media_sample("image/png"),
                             with_origin(c.origin, {{"content-type", "image/png"}}));
    EXPECT_EQ(upload.status, acted) << label;
    RawWs ws(port(), with_origin(c.origin));
    EXPECT_EQ(ws.upgrade_status(), c.allowed ? 101u : 403u) << label;
    if (!c.origin.empty()) {
      const auto preflight =
          http_request(port(), bhttp::verb::options, "/api/media", {},
                       with_origin(c.origin, {{"access-control-request-method", "POST"},
                                              {"access-control-request-headers", "content-type"},
                                              {"access-control-request-private-network", "true"}}));
      EXPECT_EQ(preflight.status, c.allowed ? 204u : 403u) << label;
      EXPECT_EQ(preflight.header("access-control-allow-private-network"), c.allowed ? "true" : "")
          << label;
      EXPECT_EQ(preflight.header("access-control-allow-origin"), c.allowed ? "*" : "") << label;
    }
    // Reading stays open to every page.
    EXPECT_EQ(get("/api/state", with_origin(c.origin)).status, 200u) << label;
    if (!c.allowed) {
      EXPECT_EQ(get("/api/state").body, "null") << label;
      EXPECT_EQ(stored_media(), 0u) << label;
    }
  }
  EXPECT_EQ(json::parse(get("/api/state").body).at("blackout"), true);
}

TEST_F(Origins, WithoutOriginOnlyAHostThatNoPageCanRebindMayActOrReadTheLibrary) {
  const auto put = [&](const std::string& host) {
    return http_request(port(), bhttp::verb::put, "/api/library-backup",
                        R"({"format":"tavelunelive.library","songs":[]})", {{"host", host}});
  };
  const auto stored = put("127.0.0.1");
  ASSERT_EQ(stored.status, 201u) << stored.body;
  const std::string id(json::parse(stored.body).at("id").as_string());
  ASSERT_EQ(post("/api/media", media_sample("image/png"), {{"content-type", "image/png"}}).status,
            200u);
  const std::string medium =
      "/media/" +
      std::filesystem::directory_iterator(data_.path() / "media")->path().filename().string();

  const std::string at = ":" + std::to_string(port());
  struct Case {
    std::string host;
    bool allowed;
  };
  const Case cases[] = {
      {"evil.example" + at, false},      // a name rebound onto this machine
      {"127.0.0.1.nip.io" + at, false},  // a public name that resolves to loopback
      {"regie" + at, false},             // a bare name a rebinding page could equally use
      {"127.0.0.1" + at, true},
      {"[::1]" + at, true},
      {"localhost" + at, true},
      {"regie.local" + at, true},
      {"regie.example.org" + at, true},  // given with --allow-origin
  };
  for (const auto& c : cases) {
    const unsigned expected = c.allowed ? 200u : 403u;
    const Headers host{{"host", c.host}};
    // Every private read: the snapshot list and each snapshot.
    EXPECT_EQ(get("/api/library-backup", host).status, expected) << c.host;
    EXPECT_EQ(get("/api/library-backup/" + id, host).status, expected) << c.host;
    EXPECT_EQ(put(c.host).status, c.allowed ? 201u : 403u) << c.host;
    RawWs ws(port(), host);
    EXPECT_EQ(ws.upgrade_status(), c.allowed ? 101u : 403u) << c.host;
    // The public ones: pages, the live state the screens show, media by their random names.
    EXPECT_EQ(get("/", host).status, 200u) << c.host;
    EXPECT_EQ(get("/output/main", host).status, 200u) << c.host;
    EXPECT_EQ(get("/api/state", host).status, 200u) << c.host;
    EXPECT_EQ(get(medium, host).status, 200u) << c.host;
  }
  // Acting: refused before anything changes.
  EXPECT_EQ(post("/api/blackout", R"({"on":true})", {{"host", "evil.example" + at}}).status, 403u);
  EXPECT_EQ(get("/api/state").body, "null");
  EXPECT_EQ(post("/api/blackout", R"({"on":true})", {{"host", "localhost" + at}}).status, 200u);
  // HTTP/1.0 allows leaving Host out; a private read must still say where it goes.
  EXPECT_EQ(http_raw(port(), "GET /api/library-backup HTTP/1.0\r\n\r\n").status, 403u);
}

TEST(OriginSettingBinary, AMalformedAllowOriginIsAUsageError) {
  const auto result = run_server_binary({"--allow-origin", "regie.example.org"});
  EXPECT_EQ(result.status.code, 2);
  EXPECT_NE(result.err.find("--allow-origin"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace tavelune::testing
