// The binary's command line, start-up line and start-up errors.
#include "support/fixture.hpp"

namespace tavelune::testing {
namespace {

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

TEST(CommandLineBinary, AMissingStaticFolderLeavesTheRelayRunning) {
  TempDir folder;
  const auto err_file = folder.path() / "stderr.txt";
  ServerProcess server({"--static", "/nonexistent/tavelune/web", "--data", folder.path().string()},
                       {.stderr_file = err_file});
  // The screens already open and the phones only need /ws and the API.
  auto output = std::make_unique<WsClient>(server.port(), "output");
  EXPECT_EQ(output->welcome.at("type"), "welcome");
  EXPECT_EQ(http_request(server.port(), bhttp::verb::get, "/api/info").status, 200u);
  EXPECT_EQ(http_request(server.port(), bhttp::verb::post, "/api/blackout").status, 200u);
  EXPECT_EQ(http_request(server.port(), bhttp::verb::get, "/media/missing.png").status, 404u);
  for (const char* page : {"/", "/output/main", "/assets/app.js"}) {
    const auto answer = http_request(server.port(), bhttp::verb::get, page);
    EXPECT_EQ(answer.status, 503u) << page;
    EXPECT_NE(answer.body.find("pages indisponibles"), std::string::npos) << answer.body;
  }
  server.stop();
  const std::string err = read_file(err_file);
  EXPECT_EQ(lines_in(err), 1u) << err;
  EXPECT_NE(err.find("--static folder not found: /nonexistent/tavelune/web"), std::string::npos)
      << err;
}

TEST(CommandLineBinary, APortInUseIsReportedWithANonZeroExit) {
  ServerProcess first({});
  const auto result =
      run_server_binary({"--port", std::to_string(first.port()), "--bind", "127.0.0.1"});
  // Exactly the one line and code 1: the host probes ports this way, and a start that fails must
  // tear down as cleanly as a stop (AddressSanitizer builds report what is touched after free).
  ASSERT_TRUE(result.status.exited);
  EXPECT_EQ(result.status.code, 1);
  EXPECT_EQ(lines_in(result.err), 1u) << result.err;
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
