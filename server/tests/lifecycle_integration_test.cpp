// Ending the server: signals, and --exit-with-parent when the parent is killed outright.
#include "support/fixture.hpp"

#include <csignal>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavelune::testing {
namespace {

using namespace std::chrono_literals;

TEST(Lifecycle, SigtermAndSigintStopCleanly) {
  for (const int signal : {SIGTERM, SIGINT}) {
    ServerProcess server({});
    auto output = std::make_unique<WsClient>(server.port(), "output");
    const auto status = server.stop(signal, 3s);
    ASSERT_TRUE(status.exited) << signal;
    EXPECT_EQ(status.code, 0) << signal;
  }
}

// The test process adopts orphans (a subreaper), so it can see the server end after its parent
// was killed.
TEST(Lifecycle, ExitWithParentEndsTheServerWhenItsParentIsKilled) {
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  int pid_pipe[2];
  ASSERT_EQ(pipe(pid_pipe), 0);
  const pid_t parent = fork();
  if (parent == 0) {
    // The stand-in for the desktop host: starts the server, then waits to be killed.
    close(pid_pipe[0]);
    const std::string binary = server_binary();
    const pid_t server = fork();
    if (server == 0) {
      execl(binary.c_str(), binary.c_str(), "--port", "0", "--bind", "127.0.0.1",
            "--exit-with-parent", static_cast<char*>(nullptr));
      _exit(127);
    }
    (void)!write(pid_pipe[1], &server, sizeof server);
    for (;;) pause();
  }
  close(pid_pipe[1]);
  pid_t server = -1;
  ASSERT_EQ(read(pid_pipe[0], &server, sizeof server), static_cast<ssize_t>(sizeof server));
  close(pid_pipe[0]);
  std::this_thread::sleep_for(500ms);  // let it start
  EXPECT_EQ(kill(server, 0), 0) << "the server should be running";

  kill(parent, SIGKILL);
  waitpid(parent, nullptr, 0);
  // It checks its parent every 200 ms; the wait is only a bound against hanging.
  const auto status = wait_for_exit(server, 5s);
  if (!status.exited) kill(server, SIGKILL);
  ASSERT_TRUE(status.exited);
  EXPECT_EQ(status.code, 0);
  prctl(PR_SET_CHILD_SUBREAPER, 0);
}

}  // namespace
}  // namespace tavelune::testing
