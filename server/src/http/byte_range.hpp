// The one byte range of a "Range: bytes=..." header that the server honours.
#pragma once

#include <cstdint>
#include <string_view>

namespace tavelune::http {

struct ByteRange {
  enum class Kind {
    whole,          // no header, or one we do not serve in parts (several ranges, other units)
    part,           // first..last inclusive
    unsatisfiable,  // starts past the end: answer 416
  };
  Kind kind = Kind::whole;
  std::uint64_t first = 0;
  std::uint64_t last = 0;
};

ByteRange parse_byte_range(std::string_view header, std::uint64_t size);

}  // namespace tavelune::http
