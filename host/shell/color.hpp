// Window background colours, written "#RRGGBB" or "#RRGGBBAA".
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tavelune::shell {

struct Rgba {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  std::uint8_t alpha = 255;

  friend bool operator==(const Rgba&, const Rgba&) = default;
};

std::optional<Rgba> parseColor(std::string_view text);

}  // namespace tavelune::shell
