/*
 * Checks the shell's address and colour parsers on literal inputs. Refused input gives a result
 * that tests false, except from originOf, which answers an empty string.
 */
#include <gtest/gtest.h>

#include "shell/color.hpp"
#include "shell/url.hpp"

using namespace tavelune::shell;

namespace {

TEST(Url, SplitsAbsoluteAddresses) {
  // The scheme comes back in lower case, and the query and fragment stay out of the path.
  auto p = parseUrl("HTTP://127.0.0.1:8080/output/main?x=1#k=c_abc");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->scheme, "http");
  EXPECT_EQ(p->host, "127.0.0.1");
  EXPECT_EQ(p->port, "8080");
  EXPECT_EQ(p->path, "/output/main");
  EXPECT_EQ(parseUrl("tavelune://localhost")->path, "/");
  EXPECT_EQ(parseUrl("http://[::1]:8080/")->host, "[::1]");
  EXPECT_FALSE(parseUrl("/output/main"));
  EXPECT_FALSE(parseUrl("index.html"));
  EXPECT_FALSE(parseUrl("http://host:80x/"));
}

TEST(Url, OriginOfAnAddress) {
  EXPECT_EQ(originOf("tavelune://localhost/index.html"), "tavelune://localhost");
  EXPECT_EQ(originOf("http://localhost:5173/"), "http://localhost:5173");
  // User info before the @ is dropped, so the origin names the real host.
  EXPECT_EQ(originOf("http://user@evil.example:1/"), "http://evil.example:1");
  EXPECT_EQ(originOf("about:blank"), "");
}

TEST(Url, PercentDecoding) {
  EXPECT_EQ(percentDecode("/assets/a%20b.js"), "/assets/a b.js");
  EXPECT_FALSE(percentDecode("/a%2"));
  EXPECT_FALSE(percentDecode("/a%zz"));
  // Well-formed, yet refused: a decoded NUL would end the path early in C string calls.
  EXPECT_FALSE(percentDecode("/a%00b"));
}

TEST(Color, ParsesHexColours) {
  EXPECT_EQ(parseColor("#0B0D12"), (Rgba{0x0B, 0x0D, 0x12, 0xFF}));
  EXPECT_EQ(parseColor("#00000080"), (Rgba{0, 0, 0, 0x80}));
  EXPECT_FALSE(parseColor("000000"));
  EXPECT_FALSE(parseColor("#00000"));
  EXPECT_FALSE(parseColor("#GG0000"));
  EXPECT_FALSE(parseColor("black"));
}

}  // namespace
