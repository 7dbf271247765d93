/*
 * Checks how a list of arguments becomes Options, ShowHelp or UsageError, without starting a
 * process. The tests call parse_command_line and first ask which alternative the returned variant
 * holds, then look at the option values or at words of the error message. Refused arguments are
 * mostly rows of one table, run by a parameterised test. The remaining checks cover the hiding of
 * a store password and the reading of byte sizes.
 */
#include "app/cli.hpp"
#include "cloud/store_address.hpp"

#include <gtest/gtest.h>

namespace tavelune::app {
namespace {

TEST(CommandLine, TheHostsSevenArguments) {
  const auto parsed = parse_command_line({"--port", "8080", "--static", "/r/web", "--data",
                                          "/d/fr.tavelune.live", "--exit-with-parent"});
  // std::get throws on any other alternative, so a refused command line must stop the test here.
  ASSERT_TRUE(std::holds_alternative<Options>(parsed));
  const auto& options = std::get<Options>(parsed);
  EXPECT_EQ(options.port, 8080);
  EXPECT_EQ(options.static_dir, "/r/web");
  EXPECT_EQ(options.data_dir, "/d/fr.tavelune.live");
  EXPECT_TRUE(options.exit_with_parent);
  // Neither --bind nor --max-upload was given: these two are the defaults.
  EXPECT_EQ(options.bind, "0.0.0.0");
  EXPECT_EQ(options.max_upload_bytes, kDefaultMaxUploadBytes);
}

TEST(CommandLine, OtherOptionsAndForms) {
  const auto parsed =
      parse_command_line({"--port=0", "--bind", "127.0.0.1", "--max-upload", "5M", "--threads=2"});
  ASSERT_TRUE(std::holds_alternative<Options>(parsed));
  const auto& options = std::get<Options>(parsed);
  EXPECT_EQ(options.port, 0);
  EXPECT_EQ(options.bind, "127.0.0.1");
  // The M suffix counts in powers of 1024, so 5M is 5,242,880 bytes.
  EXPECT_EQ(options.max_upload_bytes, 5u * 1024 * 1024);
  EXPECT_EQ(options.threads, 2u);
  const auto cloud = parse_command_line({"--cloud", "--trust-proxy", "--data", "/srv/tl"});
  ASSERT_TRUE(std::holds_alternative<Options>(cloud));
  EXPECT_TRUE(std::get<Options>(cloud).cloud);
  EXPECT_TRUE(std::get<Options>(cloud).trust_proxy);
  EXPECT_TRUE(std::holds_alternative<ShowHelp>(parse_command_line({"--help"})));
  EXPECT_TRUE(std::holds_alternative<ShowHelp>(parse_command_line({"--port", "1", "-h"})));
}

// expected_words is a fragment of the message, so the wording around it can change without
// touching the table.
struct BadCase {
  std::vector<std::string> args;
  const char* expected_words;
};

class BadArguments : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadArguments, AreUsageErrors) {
  const auto parsed = parse_command_line(GetParam().args);
  ASSERT_TRUE(std::holds_alternative<UsageError>(parsed));
  EXPECT_NE(std::get<UsageError>(parsed).message.find(GetParam().expected_words), std::string::npos)
      << std::get<UsageError>(parsed).message;
}

// Port 65535 is the highest, so 65536 is the first one refused. Some options are refused for lack
// of another, such as --store without --cloud. The mysql row lacks --cloud too, yet the form of
// its address is what gets reported.
INSTANTIATE_TEST_SUITE_P(
    Table, BadArguments,
    ::testing::Values(
        BadCase{{"--verbose"}, "unknown argument"}, BadCase{{"8080"}, "unknown argument"},
        BadCase{{"--port"}, "needs a value"}, BadCase{{"--port", "http"}, "not a port"},
        BadCase{{"--port", "65536"}, "not a port"}, BadCase{{"--port", "-1"}, "not a port"},
        BadCase{{"--bind", "localhost:80"}, "not an IP address"},
        BadCase{{"--static", ""}, "needs a folder"}, BadCase{{"--max-upload", "0"}, "not a size"},
        BadCase{{"--max-upload", "12P"}, "not a size"},
        BadCase{{"--max-storage", "2T", "--data", "/d"}, "--max-storage needs --cloud"},
        BadCase{{"--threads", "0"}, "not a thread count"},
        BadCase{{"--exit-with-parent=yes"}, "takes no value"},
        BadCase{{"--cloud"}, "--cloud needs --data"},
        BadCase{{"--trust-proxy", "--data", "/d"}, "--trust-proxy needs --cloud"},
        BadCase{{"--store", "postgresql://db/tl", "--data", "/d"}, "--store needs --cloud"},
        BadCase{{"--store", "mysql://u:pw@db/tl"}, "not a postgresql:// address"}));

TEST(CommandLine, TheStoreAddressIsKeptAndItsPasswordNeverShown) {
  const auto parsed = parse_command_line(
      {"--cloud", "--data", "/srv/tl", "--store", "postgresql://tl:s3cret@db:5432/rooms"});
  ASSERT_TRUE(std::holds_alternative<Options>(parsed));
  EXPECT_EQ(std::get<Options>(parsed).store, "postgresql://tl:s3cret@db:5432/rooms");
  const auto refused =
      parse_command_line({"--cloud", "--data", "/d", "--store", "pg://u:s3cret@h"});
  ASSERT_TRUE(std::holds_alternative<UsageError>(refused));
  // The message is meant to be printed, so even a refused address must not carry its password
  // there.
  EXPECT_EQ(std::get<UsageError>(refused).message.find("s3cret"), std::string::npos);

  struct Case {
    const char* address;
    const char* shown;
  };
  // A password may contain an @ itself: in tl:p@ss@db it runs to the last @ before the path.
  // Stopping at the first would leave ss on show. A password among the query parameters is masked
  // as well, and the parameters around it stay.
  for (const auto& [address, shown] : std::initializer_list<Case>{
           {"postgresql://tl:s3cret@db:5432/rooms", "postgresql://tl:***@db:5432/rooms"},
           {"postgres://tl:p@ss@db/rooms", "postgres://tl:***@db/rooms"},
           {"postgresql://tl@db/rooms", "postgresql://tl@db/rooms"},
           {"postgresql://db/rooms?user=tl&password=s3cret&sslmode=require",
            "postgresql://db/rooms?user=tl&password=***&sslmode=require"},
           {"postgresql://db/rooms?password=s3cret", "postgresql://db/rooms?password=***"},
           {"postgresql:///rooms", "postgresql:///rooms"},
       })
    EXPECT_EQ(cloud::redacted_address(address), shown) << address;
}

// Each suffix multiplies by a power of 1024, so 2k is 2048 and 2T is 2048 times 1G. A suffix
// without digits and a number that does not fit in 64 bits both give nullopt.
TEST(CommandLine, ByteSizes) {
  EXPECT_EQ(parse_byte_size("1"), 1u);
  EXPECT_EQ(parse_byte_size("2k"), 2048u);
  EXPECT_EQ(parse_byte_size("1G"), 1024ull * 1024 * 1024);
  EXPECT_EQ(parse_byte_size("2T"), 2048ull * 1024 * 1024 * 1024);
  EXPECT_EQ(parse_byte_size("G"), std::nullopt);
  EXPECT_EQ(parse_byte_size("99999999999999999999"), std::nullopt);
}

}  // namespace
}  // namespace tavelune::app
