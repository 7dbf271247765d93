// The binary's command line, start-up line and start-up errors.
#include "support/fixture.hpp"

namespace tavelune::testing {
namespace {

std::size_t lines_in(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(CommandLineBinary, BadArgumentsAreOneUsageLineAndExitCode2) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--bogus"}, {"--port", "abc"}, {"--port"}, {"extra"}}) {
    const auto result = run_server_binary(args);
    ASSERT_TRUE(result.status.exited);
    EXPECT_EQ(result.status.code, 2) << args[0];
    EXPECT_EQ(lines_in(result.err), 1u) << result.err;
    EXPECT_TRUE(result.out.empty());
  }
}

TEST(CommandLineBinary, HelpPrintsUsage) {
  const auto result = run_server_binary({"--help"});
  EXPECT_EQ(result.status.code, 0);
  EXPECT_NE(result.out.find("--exit-with-parent"), std::string::npos);
}

TEST(CommandLineBinary, AMissingStaticFolderIsAClearStartUpError) {
  const auto result = run_server_binary({"--port", "0", "--static", "/nonexistent/tavelune/web"});
  EXPECT_EQ(result.status.code, 1);
  EXPECT_NE(result.err.find("--static folder not found: /nonexistent/tavelune/web"),
            std::string::npos)
      << result.err;
}

TEST(CommandLineBinary, APortInUseIsReportedWithANonZeroExit) {
  ServerProcess first({});
  const auto result =
      run_server_binary({"--port", std::to_string(first.port()), "--bind", "127.0.0.1"});
  ASSERT_TRUE(result.status.exited);
  EXPECT_NE(result.status.code, 0);
  EXPECT_NE(result.err.find("in use"), std::string::npos) << result.err;
  EXPECT_TRUE(result.out.empty());
}

TEST(CommandLineBinary, TheStartUpLineNamesThePickedPort) {
  ServerProcess server({});
  EXPECT_NE(server.port(), 0);
  EXPECT_EQ(server.startup_line(), "tavelunelive-server listening on port " +
                                       std::to_string(server.port()) +
                                       ": http://127.0.0.1:" + std::to_string(server.port()) + "/");
}

}  // namespace
}  // namespace tavelune::testing
