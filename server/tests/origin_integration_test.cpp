// Which pages may drive the relay: control requests, uploads, preflights and /ws from allowed and
// foreign origins, and requests without any Origin (external tools).
#include "support/fixture.hpp"
#include "support/raw_ws.hpp"

namespace tavelune::testing {
namespace {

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
    const auto upload =
        post("/api/media", "\x89PNG....", with_origin(c.origin, {{"content-type", "image/png"}}));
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

TEST(OriginSettingBinary, AMalformedAllowOriginIsAUsageError) {
  const auto result = run_server_binary({"--allow-origin", "regie.example.org"});
  EXPECT_EQ(result.status.code, 2);
  EXPECT_NE(result.err.find("--allow-origin"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace tavelune::testing
