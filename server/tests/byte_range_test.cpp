/*
 * Checks parse_byte_range against a table of Range header values, all read for a body of 1000
 * bytes, whose positions run from 0 to 999. Each row gives the expected kind and, for a part, its
 * first and last byte, both inclusive. One parameterised test runs once per row.
 */
#include "http/byte_range.hpp"

#include <gtest/gtest.h>

namespace tavelune::http {
namespace {

struct RangeCase {
  const char* header;
  ByteRange::Kind kind;
  std::uint64_t first;
  std::uint64_t last;
};

class ByteRanges : public ::testing::TestWithParam<RangeCase> {};

TEST_P(ByteRanges, OfAThousandBytes) {
  const auto& c = GetParam();
  const auto range = parse_byte_range(c.header, 1000);
  EXPECT_EQ(range.kind, c.kind) << c.header;
  // Positions count for a part only; the zeros in the other rows are fillers.
  if (c.kind == ByteRange::Kind::part) {
    EXPECT_EQ(range.first, c.first) << c.header;
    EXPECT_EQ(range.last, c.last) << c.header;
  }
}

using K = ByteRange::Kind;
// A last position past the end is cut to 999. A suffix counts from the end, so bytes=-100 starts
// at 1000 - 100 = 900, and one longer than the body starts at 0.
INSTANTIATE_TEST_SUITE_P(
    Table, ByteRanges,
    ::testing::Values(
        RangeCase{"bytes=0-99", K::part, 0, 99},
        RangeCase{"bytes=0-", K::part, 0, 999},  // what video elements ask first
        RangeCase{"bytes=500-", K::part, 500, 999}, RangeCase{"bytes=900-5000", K::part, 900, 999},
        RangeCase{"bytes=-100", K::part, 900, 999}, RangeCase{"bytes=-5000", K::part, 0, 999},
        RangeCase{"bytes=999-999", K::part, 999, 999},
        RangeCase{"bytes=1000-", K::unsatisfiable, 0, 0},
        RangeCase{"bytes=-0", K::unsatisfiable, 0, 0}, RangeCase{"bytes=5-1", K::whole, 0, 0},
        RangeCase{"bytes=0-1,5-6", K::whole, 0, 0}, RangeCase{"items=0-1", K::whole, 0, 0},
        RangeCase{"bytes=x-1", K::whole, 0, 0}, RangeCase{"", K::whole, 0, 0},
        // Positions too large for 64 bits are still positions.
        RangeCase{"bytes=0-99999999999999999999999", K::part, 0, 999},
        RangeCase{"bytes=10-18446744073709551615", K::part, 10, 999},
        RangeCase{"bytes=99999999999999999999-", K::unsatisfiable, 0, 0},
        RangeCase{"bytes=-99999999999999999999", K::part, 0, 999},
        RangeCase{"bytes=+1-5", K::whole, 0, 0}, RangeCase{"bytes=0x10-", K::whole, 0, 0}));

}  // namespace
}  // namespace tavelune::http
