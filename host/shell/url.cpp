/*
 * Takes URLs apart by hand for the shell. parseUrl cuts the text in order, first the scheme, then
 * the authority with its host and port, then the path, working on views and copying just the
 * pieces it keeps; originOf joins scheme, host and port together again. percentDecode stands apart
 * and is not applied by parseUrl, so hosts and paths come out still escaped.
 */
#include "url.hpp"

#include <algorithm>
#include <cctype>

namespace tavelune::shell {
namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

bool schemeChar(char c, bool first) {
  if (std::isalpha(static_cast<unsigned char>(c))) return true;
  return !first &&
         (std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.');
}

}  // namespace

std::optional<UrlParts> parseUrl(std::string_view url) {
  const auto sep = url.find("://");
  if (sep == std::string_view::npos || sep == 0) return std::nullopt;
  for (std::size_t i = 0; i < sep; ++i) {
    if (!schemeChar(url[i], i == 0)) return std::nullopt;
  }
  UrlParts parts;
  parts.scheme = lower(url.substr(0, sep));
  std::string_view rest = url.substr(sep + 3);
  const auto authorityEnd = rest.find_first_of("/?#");
  std::string_view authority = rest.substr(0, authorityEnd);
  // Drops user info. The last @ is taken, so in "a@b@host" the host is still "host".
  if (const auto at = authority.rfind('@'); at != std::string_view::npos)
    authority.remove_prefix(at + 1);
  std::string_view host = authority;
  if (!authority.empty() && authority.front() == '[') {
    const auto close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    // An IPv6 literal keeps its brackets in the host: "[::1]:8080" gives host "[::1]" and port
    // "8080"; its inner colons must not reach the rfind below.
    host = authority.substr(0, close + 1);
    if (close + 1 < authority.size()) {
      if (authority[close + 1] != ':') return std::nullopt;
      parts.port = std::string(authority.substr(close + 2));
    }
  } else if (const auto colon = authority.rfind(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    parts.port = std::string(authority.substr(colon + 1));
  }
  // An empty port passes, so "host:" is accepted like "host".
  if (!std::all_of(parts.port.begin(), parts.port.end(),
                   [](unsigned char c) { return std::isdigit(c); })) {
    return std::nullopt;
  }
  parts.host = lower(host);
  if (authorityEnd != std::string_view::npos && rest[authorityEnd] == '/') {
    std::string_view path = rest.substr(authorityEnd);
    path = path.substr(0, path.find_first_of("?#"));
    parts.path = std::string(path);
  } else {
    parts.path.push_back('/');  // (not `= "/"`: GCC 12 misreports -Wrestrict on that)
  }
  return parts;
}

std::string originOf(std::string_view url) {
  auto parts = parseUrl(url);
  if (!parts) return {};
  std::string origin = parts->scheme + "://" + parts->host;
  if (!parts->port.empty()) origin += ":" + parts->port;
  return origin;
}

std::optional<std::string> percentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out.push_back(text[i]);
      continue;
    }
    // Needs two characters after the %: in "%4" i + 2 is 2, equal to the size, while "%41" passes
    // and gives A.
    if (i + 2 >= text.size()) return std::nullopt;
    auto hex = [](char c) -> int {
      if (c >= '0' && c <= '9') return c - '0';
      if (c >= 'a' && c <= 'f') return c - 'a' + 10;
      if (c >= 'A' && c <= 'F') return c - 'A' + 10;
      return -1;
    };
    const int hi = hex(text[i + 1]);
    const int lo = hex(text[i + 2]);
    if (hi < 0 || lo < 0 || (hi == 0 && lo == 0)) return std::nullopt;
    out.push_back(static_cast<char>(hi * 16 + lo));
    // With the loop's own step this moves three characters on, past the escape.
    i += 2;
  }
  return out;
}

}  // namespace tavelune::shell
