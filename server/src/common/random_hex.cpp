/*
 * Draws random bytes and writes each as two hex digits, cut to the length asked for.
 */
#include "common/random_hex.hpp"

#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <random>

namespace tavelune::common {

std::string random_hex(std::size_t digits) {
  digits = std::min(digits, kMaxRandomHexDigits);
  std::array<unsigned char, kMaxRandomHexDigits / 2> bytes{};
  // Rounded up so an odd length is covered: 5 digits take 3 bytes, which give 6 characters, cut to
  // 5 at the end.
  const std::size_t count = (digits + 1) / 2;
  if (RAND_bytes(bytes.data(), static_cast<int>(count)) != 1) {
    std::random_device device;  // OpenSSL's generator failed: fall back to the system's
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<unsigned char>(device());
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(2 * count);
  for (std::size_t i = 0; i < count; ++i) {
    out += kHex[bytes[i] >> 4];
    out += kHex[bytes[i] & 0xF];
  }
  out.resize(digits);
  return out;
}

}  // namespace tavelune::common
