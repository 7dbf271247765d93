/*
 * Checks the rules that decide whether a request may act on the server, by calling them directly
 * with no server running. A table feeds origin_allowed an Origin, the Host it came with and a
 * fixed list of allowed origins, and a second table feeds host_allowed the Host alone, for
 * requests that name no origin. The last test covers normalise_origin, which brings an allowed
 * origin to one spelling or refuses it. The two judgements are not interchangeable: a public
 * address is enough as a Host, but as an Origin it has to match the Host or be listed.
 */
#include "http/origin_policy.hpp"

#include <gtest/gtest.h>

namespace tavelune::http {
namespace {

struct OriginCase {
  const char* origin;
  const char* host;  // the request's Host header
  bool allowed;
};

// Holds no state and only carries the parameter. Each row runs as a test of its own, so one
// failing origin does not hide the others.
class Origins : public ::testing::TestWithParam<OriginCase> {};

TEST_P(Origins, AreJudgedByWhereThePageComesFrom) {
  const auto& c = GetParam();
  const OriginSettings settings{{"https://regie.example.org", "http://10.1.2.3:9000"}};
  EXPECT_EQ(origin_allowed(c.origin, c.host, settings), c.allowed)
      << c.origin << " with Host " << c.host;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Origins,
    ::testing::Values(
        // The desktop host's views and the mobile app's pages (iOS; Android's are localhost).
        OriginCase{"tavelune://localhost", "127.0.0.1:8080", true},
        OriginCase{"capacitor://localhost", "192.168.1.20:8080", true},
        OriginCase{"https://localhost", "192.168.1.20:8080", true},
        // Loopback, private ranges and link-local, whatever the port.
        OriginCase{"http://127.0.0.1:8080", "127.0.0.1:8080", true},
        OriginCase{"http://127.8.9.10", "127.0.0.1:8080", true},
        OriginCase{"http://localhost:5173", "127.0.0.1:8080", true},
        OriginCase{"http://app.localhost:5173", "127.0.0.1:8080", true},
        OriginCase{"http://192.168.1.20:8080", "192.168.1.20:8080", true},
        OriginCase{"https://10.0.0.5", "192.168.1.20:8080", true},
        OriginCase{"http://172.16.0.1:8080", "192.168.1.20:8080", true},
        OriginCase{"http://172.31.255.254:8080", "192.168.1.20:8080", true},
        OriginCase{"http://169.254.10.20:8080", "192.168.1.20:8080", true},
        OriginCase{"http://[::1]:8080", "[::1]:8080", true},
        OriginCase{"http://[fd12:3456::1]:8080", "192.168.1.20:8080", true},
        OriginCase{"http://[fe80::1]:8080", "192.168.1.20:8080", true},
        OriginCase{"http://[::ffff:192.168.0.9]:8080", "192.168.1.20:8080", true},
        OriginCase{"http://REGIE.local:8080", "regie.local:8080", true},
        OriginCase{"http://regie.local.:8080", "regie.local:8080", true},
        // This server reached at a public address: that address, that port only.
        OriginCase{"http://203.0.113.5:8080", "203.0.113.5:8080", true},
        OriginCase{"http://203.0.113.5:8081", "203.0.113.5:8080", false},
        OriginCase{"http://203.0.113.6:8080", "203.0.113.5:8080", false},
        // Given with --allow-origin (after normalising).
        OriginCase{"https://regie.example.org", "192.168.1.20:8080", true},
        OriginCase{"HTTPS://Regie.Example.org:443", "192.168.1.20:8080", true},
        OriginCase{"http://regie.example.org", "192.168.1.20:8080", false},
        OriginCase{"http://10.1.2.3:9000", "192.168.1.20:8080", true},
        // Web sites, a name rebound onto this server, and what is not an origin.
        OriginCase{"https://evil.example", "192.168.1.20:8080", false},
        OriginCase{"http://evil.example:8080", "evil.example:8080", false},
        OriginCase{"http://172.32.0.1:8080", "192.168.1.20:8080", false},
        OriginCase{"http://[2001:db8::1]:8080", "192.168.1.20:8080", false},
        OriginCase{"http://127.0.0.1.nip.io:8080", "127.0.0.1:8080", false},
        OriginCase{"http://192.168.1.20.evil.example", "192.168.1.20:8080", false},
        OriginCase{"http://localhost.evil.example", "127.0.0.1:8080", false},
        OriginCase{"null", "127.0.0.1:8080", false}, OriginCase{"", "127.0.0.1:8080", false},
        OriginCase{"file://", "127.0.0.1:8080", false},
        OriginCase{"ftp://192.168.1.20", "192.168.1.20:8080", false},
        OriginCase{"http://192.168.1.20:8080/path", "192.168.1.20:8080", false},
        OriginCase{"http://user@192.168.1.20:8080", "192.168.1.20:8080", false},
        OriginCase{"http://192.168.1.20:99999", "192.168.1.20:8080", false},
        OriginCase{"http://[fd12::1", "192.168.1.20:8080", false},
        // The apps' schemes are only the apps' own origins: any other app may register them.
        OriginCase{"TAVELUNE://LOCALHOST", "127.0.0.1:8080", true},
        OriginCase{"tavelune://evil.example", "127.0.0.1:8080", false},
        OriginCase{"tavelune://localhost:8080", "127.0.0.1:8080", false},
        OriginCase{"capacitor://evil.example", "192.168.1.20:8080", false},
        OriginCase{"capacitor://192.168.1.20", "192.168.1.20:8080", false}));

// What a request without Origin must name in Host to act or read private data.
TEST(HostWithoutOrigin, IsAnAddressALocalNameOrAnAllowedOne) {
  const OriginSettings settings{{"https://regie.example.org", "http://10.1.2.3:9000"}};
  struct Case {
    const char* host;
    bool allowed;
  };
  // Literal addresses pass, public ones included, because no DNS lookup stands behind them that
  // could be pointed elsewhere. Names pass only if they are localhost or below it, end in .local,
  // or are listed; a bare name such as regie is none of these.
  const Case cases[] = {
      {"127.0.0.1:8080", true},
      {"192.168.1.20:8080", true},
      {"203.0.113.5:8080", true},
      {"[::1]:8080", true},
      {"[2001:db8::1]", true},
      {"localhost:8080", true},
      {"LOCALHOST", true},
      {"app.localhost:8080", true},
      {"regie.local:8080", true},
      {"regie.local.:8080", true},
      {"regie.example.org:8080", true},  // the name of an --allow-origin entry, whatever the port
      {"Regie.Example.org", true},
      {"evil.example:8080", false},
      {"127.0.0.1.nip.io:8080", false},
      {"localhost.evil.example", false},
      {"regie:8080", false},
      {"", false},
      {"[::1", false},
      {"a b:8080", false},
  };
  for (const auto& c : cases) EXPECT_EQ(host_allowed(c.host, settings), c.allowed) << c.host;
}

TEST(OriginSetting, IsNormalisedOrRefused) {
  // The scheme and host are lowered and 443 is dropped as the default port of https. 8080 in the
  // next line is no default and stays.
  EXPECT_EQ(normalise_origin("HTTPS://Regie.Example.org:443"), "https://regie.example.org");
  EXPECT_EQ(normalise_origin("http://Regie:8080"), "http://regie:8080");
  // The colons inside the brackets belong to the address; only the :80 after them is a port, and
  // http drops it as its default.
  EXPECT_EQ(normalise_origin("http://[::1]:80"), "http://[::1]");
  // In turn: no scheme, no host, a path (a lone slash is enough), a port that is not a number, no
  // scheme again, a space in the host, and a scheme starting with a digit. Each gives nullopt, so
  // a caller can tell a refusal from a value.
  for (const char* bad : {"regie.example.org", "http://", "http://x/", "http://x:port", "//x",
                          "http://a b", "1http://x"})
    EXPECT_EQ(normalise_origin(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace tavelune::http
