/*
 * Parses colour text into bytes, giving no value for a wrong length, a missing "#" or a non-hex
 * digit.
 */
#include "color.hpp"

namespace tavelune::shell {
namespace {

std::optional<std::uint8_t> hexByte(char hi, char lo) {
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  const int h = digit(hi);
  const int l = digit(lo);
  if (h < 0 || l < 0) return std::nullopt;
  return static_cast<std::uint8_t>(h * 16 + l);
}

}  // namespace

std::optional<Rgba> parseColor(std::string_view text) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
  // Alpha starts opaque, and the six-digit form leaves it so.
  std::uint8_t parts[4] = {0, 0, 0, 255};
  // Runs three times for 7 characters and four times for 9: "#FF8000" gives 255, 128, 0 and alpha
  // 255.
  for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
    auto byte = hexByte(text[1 + i * 2], text[2 + i * 2]);
    if (!byte) return std::nullopt;
    parts[i] = *byte;
  }
  return Rgba{parts[0], parts[1], parts[2], parts[3]};
}

}  // namespace tavelune::shell
