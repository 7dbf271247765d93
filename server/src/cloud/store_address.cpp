#include "cloud/store_address.hpp"

namespace tavelune::cloud {

namespace {

constexpr std::string_view kHidden = "***";

}  // namespace

bool is_postgres_address(std::string_view address) {
  return address.starts_with("postgresql://") || address.starts_with("postgres://");
}

std::string redacted_address(std::string_view address) {
  std::string out(address);
  const auto scheme_end = out.find("://");
  if (scheme_end != std::string::npos) {
    const auto authority = scheme_end + 3;
    const auto authority_end = out.find_first_of("/?", authority);
    // The last '@' ends the user part: a password may itself hold an unescaped '@'.
    const auto at = out.rfind('@', authority_end == std::string::npos ? out.size() : authority_end);
    if (at != std::string::npos && at >= authority) {
      const auto colon = out.find(':', authority);
      if (colon != std::string::npos && colon < at) out.replace(colon + 1, at - colon - 1, kHidden);
    }
  }
  // password=… among the parameters, up to the next '&' (or a space in the key=value form).
  for (std::size_t from = 0;;) {
    const auto key = out.find("password=", from);
    if (key == std::string::npos) break;
    const auto value = key + 9;
    const auto end = out.find_first_of("& ", value);
    out.replace(value, (end == std::string::npos ? out.size() : end) - value, kHidden);
    from = value + kHidden.size();
  }
  return out;
}

}  // namespace tavelune::cloud
