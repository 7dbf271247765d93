// Random lower-case hex for file and record names: unique, not secret (keys use their own
// generator, which never falls back).
#pragma once

#include <cstddef>
#include <string>

namespace tavelune::common {

inline constexpr std::size_t kMaxRandomHexDigits = 64;

// `digits` hex characters, at most kMaxRandomHexDigits, from OpenSSL's generator, else from the
// system's.
std::string random_hex(std::size_t digits);

}  // namespace tavelune::common
