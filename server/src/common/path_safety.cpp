/*
 * Maps a request path to a regular file below a root folder. resolve_under decodes the path,
 * checks its segments as text, and only then asks the filesystem for the real path. canonical_root
 * must already be canonical, since it is compared with a path whose links are resolved.
 */
#include "common/path_safety.hpp"

#include <system_error>

namespace tavelune::common {

namespace fs = std::filesystem;

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool is_inside(const fs::path& root, const fs::path& candidate) {
  auto r = root.begin();
  auto c = candidate.begin();
  for (; r != root.end(); ++r, ++c) {
    if (c == candidate.end() || *r != *c) return false;
  }
  return c != candidate.end();  // strictly below the root, never the root itself
}

}  // namespace

std::optional<std::string> decode_url_path(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    const char c = path[i];
    if (c != '%') {
      out += c;
      continue;
    }
    // Both digits must exist: in "/a%2" the size is 4 and i is 2, so i + 2 reaches the end and the
    // path is refused.
    if (i + 2 >= path.size()) return std::nullopt;
    const int hi = hex_value(path[i + 1]);
    const int lo = hex_value(path[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // %2e gives 2 * 16 + 14 = 46, a dot. The result is not decoded again, so %252e stays the text
    // %2e.
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return out;
}

PathVerdict check_decoded_path(std::string_view decoded) {
  if (decoded.empty() || decoded.front() != '/') return PathVerdict::bad_request;
  if (decoded.find('\0') != std::string_view::npos) return PathVerdict::bad_request;
  if (decoded.find('\\') != std::string_view::npos) return PathVerdict::bad_request;
  // Walk the segments after the leading '/'; a trailing '/' (a folder address) is allowed.
  std::size_t start = 1;
  while (start < decoded.size()) {
    std::size_t end = decoded.find('/', start);
    if (end == std::string_view::npos) end = decoded.size();
    const auto segment = decoded.substr(start, end - start);
    // In "/a//b" the second segment starts at 3, where the next slash is, so it is empty and
    // refused; in "/a/" start reaches the size, 3, and the loop ends.
    if (segment.empty() || segment == "." || segment == "..") return PathVerdict::bad_request;
    start = end + 1;
  }
  return PathVerdict::ok;
}

ResolvedPath resolve_under(const fs::path& canonical_root, std::string_view url_path) {
  const auto decoded = decode_url_path(url_path);
  if (!decoded) return {PathVerdict::bad_request, {}};
  if (const auto verdict = check_decoded_path(*decoded); verdict != PathVerdict::ok)
    return {verdict, {}};
  if (*decoded == "/") return {PathVerdict::not_found, {}};

  std::error_code ec;
  // The leading slash is cut off because joining an absolute path would replace the root.
  const fs::path joined = canonical_root / fs::path(decoded->substr(1));
  const fs::path real = fs::canonical(joined, ec);
  if (ec || !is_inside(canonical_root, real)) return {PathVerdict::not_found, {}};
  if (!fs::is_regular_file(real, ec) || ec) return {PathVerdict::not_found, {}};
  return {PathVerdict::ok, real};
}

}  // namespace tavelune::common
