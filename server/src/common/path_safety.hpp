// Turning a request path into a file under a root folder, refusing every way out of it:
// "..", encoded traversal (%2e%2e, %2f), NUL bytes, backslashes, and symbolic links that lead
// outside the root. Checked before anything touches the disk.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tavelune::common {

enum class PathVerdict {
  ok,
  bad_request,  // malformed or hostile: answer 400
  not_found,    // well-formed but no such file inside the root: answer 404 (or fall back)
};

struct ResolvedPath {
  PathVerdict verdict = PathVerdict::not_found;
  std::filesystem::path file;  // canonical, inside the root; set when verdict is ok
};

// Percent-decodes a URL path (the part before any '?'); nothing when an escape is malformed.
std::optional<std::string> decode_url_path(std::string_view path);

// Checks a decoded path: absolute ("/..."), no NUL, no backslash, no empty, "." or ".." segment.
PathVerdict check_decoded_path(std::string_view decoded);

// Resolves the request path (still encoded, without query) under `canonical_root`. A directory,
// a missing file, or a file reached through a link out of the root is not_found.
ResolvedPath resolve_under(const std::filesystem::path& canonical_root, std::string_view url_path);

}  // namespace tavelune::common
