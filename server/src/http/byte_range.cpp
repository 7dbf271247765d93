/*
 * Turns a Range header and a file's size into the inclusive span of bytes to send. A header that
 * is malformed or not served in parts comes back as whole, so it is ignored rather than refused;
 * unsatisfiable is kept for well-formed ranges that meet no byte of the file.
 */
#include "http/byte_range.hpp"

#include <charconv>
#include <cstdint>
#include <optional>

namespace tavelune::http {

namespace {
// Digits only. Positions past what 64 bits hold saturate: "bytes=0-99999999999999999999" asks
// for everything from 0, and its end is clamped like any end past the file's.
std::optional<std::uint64_t> number(std::string_view text) {
  if (text.empty()) return std::nullopt;
  for (const char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec == std::errc::result_out_of_range) return UINT64_MAX;
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}
}  // namespace

ByteRange parse_byte_range(std::string_view header, std::uint64_t size) {
  header = trim(header);
  constexpr std::string_view kUnit = "bytes=";
  if (header.substr(0, kUnit.size()) != kUnit) return {};
  const auto spec = trim(header.substr(kUnit.size()));
  if (spec.find(',') != std::string_view::npos) return {};
  const auto dash = spec.find('-');
  if (dash == std::string_view::npos) return {};
  const auto first_text = trim(spec.substr(0, dash));
  const auto last_text = trim(spec.substr(dash + 1));

  if (first_text.empty()) {  // suffix range: the last N bytes
    const auto suffix = number(last_text);
    if (!suffix) return {};
    if (*suffix == 0 || size == 0) return {ByteRange::Kind::unsatisfiable, 0, 0};
    // With a size of 1000, "bytes=-200" gives 800 to 999, and "bytes=-5000" is cut to 0 to 999.
    const std::uint64_t n = *suffix < size ? *suffix : size;
    return {ByteRange::Kind::part, size - n, size - 1};
  }
  const auto first = number(first_text);
  if (!first) return {};
  // For an empty file size - 1 would wrap around, hence the 0; the test against size below then
  // refuses any first position.
  std::uint64_t last = size == 0 ? 0 : size - 1;
  if (!last_text.empty()) {
    const auto parsed = number(last_text);
    // A reversed range is malformed, so it gives whole even when it also starts past the end.
    if (!parsed || *parsed < *first) return {};
    if (*parsed < last) last = *parsed;
  }
  if (*first >= size) return {ByteRange::Kind::unsatisfiable, 0, 0};
  return {ByteRange::Kind::part, *first, last};
}

}  // namespace tavelune::http
