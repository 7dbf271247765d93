/*
 * Runs lossyUtf8() over a table of byte strings, one gtest case for each row. Valid UTF-8 must
 * come back unchanged, and each ill-formed part becomes one U+FFFD. A row's note labels its
 * failures and also gives the case its name.
 */
#include "shell/lossyUtf8.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>

namespace {

using tavelune::shell::lossyUtf8;

// U+FFFD in UTF-8. A std::string, so that rows can join it with +.
const std::string kFffd = "\xEF\xBF\xBD";

struct Row {
  std::string input;
  std::string expected;
  const char* note;  // also the case's name, once its spaces are dropped
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of Row. Without
// it a failure would not show the note.
void PrintTo(const Row& row, std::ostream* os) { *os << row.note; }

// gtest accepts only letters, digits and underscores here and needs unique names, so two notes
// must differ in more than spaces and punctuation.
std::string caseName(const ::testing::TestParamInfo<Row>& info) {
  std::string name;
  for (char c : std::string(info.param.note)) {
    // isalnum() is undefined for negative values, which a plain char may hold.
    if (std::isalnum(static_cast<unsigned char>(c))) name.push_back(c);
  }
  return name;
}

class LossyUtf8 : public ::testing::TestWithParam<Row> {};

TEST_P(LossyUtf8, ReplacesEachMaximalIllFormedSubpart) {
  EXPECT_EQ(lossyUtf8(GetParam().input), GetParam().expected) << GetParam().note;
}

// E2 82 is a proper start of a three-byte character, so it gives one replacement. A0 may not
// follow ED, so ED A0 80 gives three. Some literals are split because a hex escape runs on through
// following hex digits: "\xFFb" would be read as one number.
INSTANTIATE_TEST_SUITE_P(
    Table, LossyUtf8,
    ::testing::Values(Row{"", "", "empty"},  //
                      Row{"/home/anne/TaveluneLive", "/home/anne/TaveluneLive", "ASCII unchanged"},
                      Row{"/home/Zo\xC3\xA9/donn\xC3\xA9\x65s",
                          "/home/Zo\xC3\xA9/donn\xC3\xA9\x65s", "valid UTF-8 unchanged"},
                      Row{"/home/\xE9t\xE9", "/home/" + kFffd + "t" + kFffd,
                          "Latin-1 bytes of a path"},
                      Row{"a\xFF"
                          "b",
                          "a" + kFffd + "b", "a byte that never starts a sequence"},
                      Row{"\xC0\xAF", kFffd + kFffd, "overlong lead: two replacements"},
                      Row{"\xE2\x82", kFffd, "truncated at the end: one replacement"},
                      Row{"\xE2\x82"
                          "A",
                          kFffd + "A", "truncated sequence before ASCII"},
                      Row{"\xED\xA0\x80", kFffd + kFffd + kFffd, "surrogate: each byte"},
                      Row{"\xF0\x9F\x8E\xB5", "\xF0\x9F\x8E\xB5", "four-byte character kept"},
                      Row{"\xF4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd, "above U+10FFFF"},
                      Row{"\x80\x80", kFffd + kFffd, "lone continuation bytes"}),
    caseName);

}  // namespace
