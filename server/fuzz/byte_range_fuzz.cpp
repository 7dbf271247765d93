// The Range header against a file size: whatever it says, a part lies inside the file.
#include "http/byte_range.hpp"

#include <cstdint>
#include <cstring>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  std::uint64_t file_size = 0;
  std::memcpy(&file_size, data, 8);
  file_size >>= data[0] % 64;  // small sizes as often as huge ones
  const std::string_view header(reinterpret_cast<const char*>(data) + 8, size - 8);
  const auto range = tavelune::http::parse_byte_range(header, file_size);
  using Kind = tavelune::http::ByteRange::Kind;
  if (range.kind == Kind::part && (range.first > range.last || range.last >= file_size))
    __builtin_trap();
  return 0;
}
