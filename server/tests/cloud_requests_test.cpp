// The small readers of cloud requests: who a room creation counts for, the bearer key, room paths,
// and the entry document's marker.
#include "cloud/cloud_api.hpp"
#include "cloud/creation_limit.hpp"
#include "cloud/entry_document.hpp"

#include <gtest/gtest.h>

namespace tavelune::cloud {
namespace {

namespace ip = boost::asio::ip;

TEST(CloudRequests, TheClientIsThePeerUnlessOurProxyNamesIt) {
  struct Case {
    const char* peer;
    const char* forwarded;
    bool trust;
    const char* client;
  };
  const Case cases[] = {
      {"198.51.100.7", "", false, "198.51.100.7"},
      // Without --trust-proxy the header is anyone's to write.
      {"198.51.100.7", "203.0.113.9", false, "198.51.100.7"},
      {"127.0.0.1", "203.0.113.9", true, "203.0.113.9"},
      // Only the last entry is the proxy's own; earlier ones come from the client.
      {"127.0.0.1", "1.2.3.4, 203.0.113.9", true, "203.0.113.9"},
      {"127.0.0.1", "203.0.113.9:51234", true, "203.0.113.9"},
      {"127.0.0.1", "[2001:db8::1]:443", true, "2001:db8::/64"},
      {"127.0.0.1", "not an address", true, "127.0.0.1"},
      // One subscriber's /64 counts once, whatever address inside it.
      {"2001:db8:1:2:aaaa::1", "", false, "2001:db8:1:2::/64"},
      {"::ffff:198.51.100.7", "", false, "198.51.100.7"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(client_of(ip::make_address(c.peer), c.forwarded, c.trust), c.client)
        << c.peer << " / " << c.forwarded;
}

TEST(CloudRequests, BearerKeysAndRoomPaths) {
  EXPECT_EQ(bearer_key("Bearer c_abc"), "c_abc");
  EXPECT_EQ(bearer_key("bearer   r_abc "), "r_abc");
  EXPECT_FALSE(bearer_key("Basic dXNlcg=="));
  EXPECT_FALSE(bearer_key("Bearer "));
  EXPECT_FALSE(bearer_key("c_abc"));
  EXPECT_FALSE(bearer_key(""));

  const auto path = room_path("/api/r/abcdefghij12/slide/next");
  ASSERT_TRUE(path);
  EXPECT_EQ(path->id, "abcdefghij12");
  EXPECT_EQ(path->rest, "/slide/next");
  EXPECT_FALSE(room_path("/api/r/abcdefghij12"));
  EXPECT_FALSE(room_path("/api/r//info"));
  EXPECT_FALSE(room_path("/api/rooms"));
}

TEST(CloudRequests, TheMarkerGoesFirstInTheHead) {
  const std::string marker(kCloudModeMarker);
  struct Case {
    std::string html;
    std::string expected;
  };
  const Case cases[] = {
      {"<!doctype html><html><head><title>T</title></head></html>",
       "<!doctype html><html><head>" + marker + "<title>T</title></head></html>"},
      {"<HTML><HEAD lang=\"fr\">\n<meta charset=\"UTF-8\" />",
       "<HTML><HEAD lang=\"fr\">" + marker + "\n<meta charset=\"UTF-8\" />"},
      // A <header> in the body is not the head.
      {"<header>x</header>", marker + "<header>x</header>"},
      {"no head at all", marker + "no head at all"},
      {"<head>" + marker + "</head>", "<head>" + marker + "</head>"},
  };
  for (const auto& c : cases) EXPECT_EQ(with_cloud_marker(c.html), c.expected) << c.html;
}

}  // namespace
}  // namespace tavelune::cloud
