// The little URL handling the shell needs: an address's scheme and origin.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavelune::shell {

struct UrlParts {
  std::string scheme;  // lower case
  std::string host;    // lower case, may be empty
  std::string port;    // as written, may be empty
  std::string path;    // from the first "/" after the authority, without query or fragment
};

/// Splits an absolute "scheme://authority/path" address; nullopt when it is not one.
std::optional<UrlParts> parseUrl(std::string_view url);

/// "scheme://host[:port]" of an absolute address, or empty when it has none.
std::string originOf(std::string_view url);

/// Decodes %XX escapes; nullopt on a malformed escape or an encoded NUL.
std::optional<std::string> percentDecode(std::string_view text);

}  // namespace tavelune::shell
