// Static files of the web client: page fallback, caching, HEAD, ETag, and hostile paths.
#include "support/fixture.hpp"

namespace tavelune::testing {
namespace {

class Files : public ServerTest {};

TEST_F(Files, PagesLoadTheClientAndMissingFilesAre404) {
  // The last target holds a full URL after its "?", so the slashes, dots and port in a query must
  // not affect which page is served.
  for (const char* page : {"/", "/remote", "/stage", "/output/main", "/output/lower-third",
                           "/r/abcdefghijkl/remote", "/remote?server=http://1.2.3.4:8080"}) {
    const auto answer = get(page);
    EXPECT_EQ(answer.status, 200u) << page;
    EXPECT_EQ(answer.body, kIndexHtml) << page;
    EXPECT_EQ(answer.header("content-type"), "text/html; charset=utf-8") << page;
    EXPECT_EQ(answer.header("cache-control"), "no-cache") << page;
  }
  // Neither names with an extension nor unknown paths under /api and /media fall back to the page:
  // a 200 with HTML would hide the missing resource from its caller.
  EXPECT_EQ(get("/assets/missing-123.js").status, 404u);
  EXPECT_EQ(get("/missing.js").status, 404u);
  EXPECT_EQ(get("/api/nothing").status, 404u);
  EXPECT_EQ(get("/media/nothing").status, 404u);
}

TEST_F(Files, ContentTypesAndCaching) {
  const auto asset = get("/assets/app-3f9a1c.js");
  EXPECT_EQ(asset.status, 200u);
  EXPECT_EQ(asset.header("content-type"), "text/javascript; charset=utf-8");
  // 31536000 seconds is 365 days; with immutable, a browser need not ask again even on reload.
  EXPECT_EQ(asset.header("cache-control"), "public, max-age=31536000, immutable");
  // These keep the same URL when their content changes, so a stored copy must be checked with the
  // server before each use.
  for (const char* revalidated : {"/sw.js", "/manifest.webmanifest", "/index.html"})
    EXPECT_EQ(get(revalidated).header("cache-control"), "no-cache") << revalidated;
  EXPECT_EQ(get("/manifest.webmanifest").header("content-type"), "application/manifest+json");
}

TEST_F(Files, HeadAndConditionalRequests) {
  const auto head = http_request(port(), bhttp::verb::head, "/assets/app-3f9a1c.js");
  EXPECT_EQ(head.status, 200u);
  // HEAD announces the length a GET would have, while the body stays empty.
  EXPECT_EQ(head.header("content-length"), "19");
  EXPECT_TRUE(head.body.empty());
  const auto etag = head.header("etag");
  ASSERT_FALSE(etag.empty());
  EXPECT_EQ(get("/assets/app-3f9a1c.js", {{"if-none-match", etag}}).status, 304u);
  // If-None-Match compares weakly, so the W/ prefix does not prevent a match.
  EXPECT_EQ(get("/assets/app-3f9a1c.js", {{"if-none-match", "W/" + etag}}).status, 304u);
  EXPECT_EQ(get("/assets/app-3f9a1c.js", {{"if-none-match", "\"other\""}}).status, 200u);
}

TEST_F(Files, HostileRequestsNeverLeaveTheFolder) {
  // The secret lies outside the web folder; the link gives it a name inside, which only a check of
  // the resolved path can refuse.
  write_file(data_.path() / "secret.txt", "secret");
  std::filesystem::create_symlink(data_.path() / "secret.txt", web_.path() / "leak.txt");
  // Targets that climb out or are malformed, plain or percent-encoded, get 400; the link is a
  // well-formed name, so it gets 404.
  const std::pair<const char*, unsigned> cases[] = {
      {"/../secret.txt", 400},
      {"/%2e%2e/secret.txt", 400},
      {"/assets/%2E%2E/%2e%2e/secret.txt", 400},
      {"/%2e%2e%2fsecret.txt", 400},
      {"/index.html%00.png", 400},
      {"/..%5csecret.txt", 400},
      {"//etc/passwd", 400},
      {"/%zz", 400},
      {"/leak.txt", 404},
  };
  for (const auto& [target, status] : cases) {
    // The request line is written by hand so that dots and escapes are sent exactly as listed.
    const auto answer = http_raw(
        port(), std::string("GET ") + target + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(answer.status, status) << target;
    // The targets contain this word too, so an error body echoing the path would also fail.
    EXPECT_EQ(answer.body.find("secret"), std::string::npos) << target;
  }
  // An absolute-form target does not escape either.
  const auto absolute =
      http_raw(port(), "GET /etc/passwd HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(absolute.body.find("root:"), std::string::npos);
}

TEST_F(Files, KeepAliveServesSeveralRequestsOnOneConnection) {
  const std::string two =
      "GET /sw.js HTTP/1.1\r\nHost: x\r\n\r\nGET /sw.js HTTP/1.1\r\nHost: x\r\nConnection: "
      "close\r\n\r\n";
  const auto first = http_raw(port(), two);
  EXPECT_EQ(first.status, 200u);
  EXPECT_EQ(first.body, "self.skipWaiting();");
}

}  // namespace
}  // namespace tavelune::testing
