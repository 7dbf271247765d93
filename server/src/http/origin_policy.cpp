/*
 * Decides from the Origin and Host headers whether a request may act. request_origin_allowed()
 * picks the test: origin_allowed() when an Origin header is present, host_allowed() otherwise.
 * Both split their text with the same strict parsers, then sort the host into IP address or name,
 * since the two are judged by different rules. Text that does not parse is refused. Configured
 * origins are compared in the form normalise_origin() produces. Nothing is kept between calls.
 */
#include "http/origin_policy.hpp"

#include <boost/asio/ip/address.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace tavelune::http {

namespace {

namespace ip = boost::asio::ip;

struct Authority {
  std::string host;  // lower case; an IPv6 address without its brackets
  unsigned port = 0;
};

struct Origin {
  std::string scheme;
  Authority authority;
  bool port_given = false;
};

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Zero stands for a scheme without a known default, so normalise_origin() keeps any nonzero port
// written after such a scheme.
unsigned default_port(std::string_view scheme) {
  if (scheme == "http") return 80;
  if (scheme == "https") return 443;
  return 0;
}

// Slashes, "@", "%" and blanks are absent from this set, which is how parse_authority() turns down
// paths and user info in front of a port.
bool host_char(char c) {
  const auto u = static_cast<unsigned char>(c);
  return std::isalnum(u) || c == '-' || c == '.' || c == '_';
}

// "host[:port]" or "[v6][:port]"; `fallback_port` when none is given.
std::optional<Authority> parse_authority(std::string_view text, unsigned fallback_port,
                                         bool* port_given = nullptr) {
  Authority out;
  std::string_view port_text;
  bool has_port = false;
  if (!text.empty() && text.front() == '[') {
    const auto close = text.find(']');
    // With "[]" the bracket closes at index 1, so close < 2 catches an empty address.
    if (close == std::string_view::npos || close < 2) return std::nullopt;
    out.host = lower(text.substr(1, close - 1));
    const auto rest = text.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') return std::nullopt;
      port_text = rest.substr(1);
      has_port = true;
    }
    // Whatever stood in the brackets must be real IPv6, because host_char() is not applied on this
    // branch.
    boost::system::error_code ec;
    ip::make_address_v6(out.host, ec);
    if (ec) return std::nullopt;
  } else {
    // The first colon ends the host. An IPv6 address without brackets therefore fails: its
    // remaining colons land in the port text, which is not a number.
    const auto colon = text.find(':');
    const auto host = text.substr(0, colon);
    if (host.empty() || !std::all_of(host.begin(), host.end(), host_char)) return std::nullopt;
    out.host = lower(host);
    if (colon != std::string_view::npos) {
      port_text = text.substr(colon + 1);
      has_port = true;
    }
  }
  out.port = fallback_port;
  if (has_port) {
    unsigned port = 0;
    const auto* end = port_text.data() + port_text.size();
    const auto [stop, ec] = std::from_chars(port_text.data(), end, port);
    // All of the port text must be digits: "80a" stops before the end, a lone colon leaves nothing
    // to read, and 70000 is above the range. An overflowing number is reported through ec.
    if (port_text.empty() || ec != std::errc{} || stop != end || port > 65535) return std::nullopt;
    out.port = port;
  }
  if (port_given) *port_given = has_port;
  return out;
}

std::optional<Origin> parse_origin(std::string_view text) {
  const auto separator = text.find("://");
  // Position 0 would mean an empty scheme, and scheme.front() below needs at least one character.
  if (separator == std::string_view::npos || separator == 0) return std::nullopt;
  const auto scheme = text.substr(0, separator);
  if (!std::isalpha(static_cast<unsigned char>(scheme.front()))) return std::nullopt;
  for (const char c : scheme) {
    const auto u = static_cast<unsigned char>(c);
    if (!std::isalnum(u) && c != '+' && c != '-' && c != '.') return std::nullopt;
  }
  Origin out;
  out.scheme = lower(scheme);
  const auto authority =
      parse_authority(text.substr(separator + 3), default_port(out.scheme), &out.port_given);
  if (!authority) return std::nullopt;
  out.authority = *authority;
  return out;
}

bool local_address(const ip::address& address) {
  if (address.is_v6()) {
    const auto v6 = address.to_v6();
    // An IPv4 address wrapped in IPv6 is judged by the IPv4 ranges, so both spellings get the same
    // answer.
    if (v6.is_v4_mapped()) return local_address(ip::make_address_v4(ip::v4_mapped, v6));
    const auto bytes = v6.to_bytes();
    // The mask drops the lowest bit of the first byte, so 0xFC and 0xFD both match.
    const bool unique_local = (bytes[0] & 0xFE) == 0xFC;  // fc00::/7
    return v6.is_loopback() || v6.is_link_local() || unique_local;
  }
  const auto v4 = address.to_v4().to_uint();
  // Compares only the leading network bits. For the /12 range, 0xAC140105 >> 20 gives 0xAC1, the
  // same as 0xAC100000 >> 20, while 0xAC200001 gives 0xAC2 and falls outside.
  const auto in = [v4](std::uint32_t net, int bits) {
    return (v4 >> (32 - bits)) == (net >> (32 - bits));
  };
  return in(0x7F000000, 8)       // 127.0.0.0/8 loopback
         || in(0x0A000000, 8)    // 10.0.0.0/8
         || in(0xAC100000, 12)   // 172.16.0.0/12
         || in(0xC0A80000, 16)   // 192.168.0.0/16
         || in(0xA9FE0000, 16);  // 169.254.0.0/16 link-local
}

// Expects lower case, which parse_authority() provides. One trailing dot is dropped because
// "localhost." is the fully qualified spelling of the same name.
bool local_name(std::string_view host) {
  if (host.ends_with('.')) host.remove_suffix(1);
  return host == "localhost" || host.ends_with(".localhost") || host.ends_with(".local");
}

std::optional<ip::address> address_of(const std::string& host) {
  boost::system::error_code ec;
  const auto address = ip::make_address(host, ec);
  if (ec) return std::nullopt;
  return address;
}

}  // namespace

std::optional<std::string> normalise_origin(std::string_view text) {
  const auto origin = parse_origin(text);
  if (!origin) return std::nullopt;
  // Only an IPv6 host can contain a colon after parsing, so this tells when the brackets removed
  // by parse_authority() must be put back.
  const bool v6 = origin->authority.host.find(':') != std::string::npos;
  std::string out = origin->scheme + "://";
  out += v6 ? "[" + origin->authority.host + "]" : origin->authority.host;
  if (origin->port_given && origin->authority.port != default_port(origin->scheme))
    out += ":" + std::to_string(origin->authority.port);
  return out;
}

bool origin_allowed(std::string_view origin_text, std::string_view host_header,
                    const OriginSettings& settings) {
  const auto origin = parse_origin(origin_text);
  if (!origin) return false;  // "null" (sandboxed frames, files) included
  const auto normal = normalise_origin(origin_text);
  // The dereference relies on parse_origin() having accepted the same text above;
  // normalise_origin() fails only when that parse does.
  if (*normal == kDesktopHostOrigin || *normal == kMobileAppOrigin) return true;
  if (!settings.extra_origins.empty()) {
    if (std::find(settings.extra_origins.begin(), settings.extra_origins.end(), *normal) !=
        settings.extra_origins.end())
      return true;
  }
  if (origin->scheme != "http" && origin->scheme != "https") return false;
  const auto& host = origin->authority.host;
  const auto address = address_of(host);
  // A name is settled here and never reaches the comparison with the Host header below.
  if (!address) return local_name(host);
  if (local_address(*address)) return true;
  // A public address of this very server, as the request itself names it (a name could be
  // rebound; an address cannot).
  const auto own = parse_authority(host_header, 80);
  if (!own) return false;
  const auto own_address = address_of(own->host);
  // Parsed addresses are compared, not their text, so two spellings of one IPv6 address match. The
  // ports must agree too: a Host without a port counts as 80, so an https origin on 443 matches
  // only if Host names 443.
  return own_address && *own_address == *address && own->port == origin->authority.port;
}

bool host_allowed(std::string_view host_header, const OriginSettings& settings) {
  // The port plays no part in this check, so the fallback of 0 is never read.
  const auto authority = parse_authority(host_header, 0);
  if (!authority) return false;  // none at all included: every browser sends one
  if (address_of(authority->host) || local_name(authority->host)) return true;
  return std::any_of(settings.extra_origins.begin(), settings.extra_origins.end(),
                     [&](const std::string& allowed) {
                       const auto origin = parse_origin(allowed);
                       return origin && origin->authority.host == authority->host;
                     });
}

bool request_origin_allowed(const boost::beast::http::request_header<>& request,
                            const OriginSettings& settings) {
  namespace bhttp = boost::beast::http;
  const auto found = request.find(bhttp::field::origin);
  // Presence decides, not content: an empty Origin header goes to origin_allowed() and is refused
  // there instead of falling back to the Host.
  if (found == request.end()) return host_allowed(request[bhttp::field::host], settings);
  return origin_allowed(found->value(), request[bhttp::field::host], settings);
}

}  // namespace tavelune::http
