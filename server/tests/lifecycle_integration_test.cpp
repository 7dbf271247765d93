// Ending the server: signals, and --exit-with-parent when the parent is killed outright.
#include "support/fixture.hpp"

#include <csignal>
#include <fstream>

#include <poll.h>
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

struct StandIn {
  pid_t host = -1;
  pid_t server = -1;
  int server_out = -1;  // the server's standard output
};

// A stand-in for the desktop host: a process that starts the server with --exit-with-parent (and
// `args`), then waits to be killed.
StandIn start_under_stand_in_host(const std::vector<std::string>& args) {
  int pid_pipe[2];
  int out_pipe[2];
  if (pipe(pid_pipe) != 0 || pipe(out_pipe) != 0) return {};
  const pid_t host = fork();
  if (host == 0) {
    close(pid_pipe[0]);
    close(out_pipe[0]);
    std::vector<std::string> full{server_binary(), "--port",    "0",
                                  "--bind",        "127.0.0.1", "--exit-with-parent"};
    full.insert(full.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& arg : full) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const pid_t server = fork();
    if (server == 0) {
      dup2(out_pipe[1], 1);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(out_pipe[1]);
    (void)!write(pid_pipe[1], &server, sizeof server);
    for (;;) pause();
  }
  close(pid_pipe[1]);
  close(out_pipe[1]);
  pid_t server = -1;
  if (read(pid_pipe[0], &server, sizeof server) != static_cast<ssize_t>(sizeof server)) server = -1;
  close(pid_pipe[0]);
  return {host, server, out_pipe[0]};
}

// Whether the server printed its start-up line within `timeout`.
bool started(int server_out, std::chrono::milliseconds timeout) {
  pollfd p{server_out, POLLIN, 0};
  char c = 0;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (poll(&p, 1, 50) > 0) {
      if (read(server_out, &c, 1) != 1) return false;
      if (c == '\n') return true;
    }
  }
  return false;
}

// The test process adopts orphans (a subreaper), so it can see the server end after its parent
// was killed.
TEST(Lifecycle, ExitWithParentEndsTheServerWhenItsParentIsKilled) {
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  const auto [parent, server, server_out] = start_under_stand_in_host({});
  ASSERT_GT(server, 0);
  EXPECT_TRUE(started(server_out, 10s)) << "the server should be running";
  close(server_out);

  kill(parent, SIGKILL);
  waitpid(parent, nullptr, 0);
  // It checks its parent every 200 ms; the wait is only a bound against hanging.
  const auto status = wait_for_exit(server, 5s);
  if (!status.exited) kill(server, SIGKILL);
  ASSERT_TRUE(status.exited);
  EXPECT_EQ(status.code, 0);
  prctl(PR_SET_CHILD_SUBREAPER, 0);
}

// Whether process `pid` (not necessarily our child) has ended: gone, or a zombie.
bool process_ended(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  const auto paren = line.rfind(')');
  return paren == std::string::npos || line.substr(paren + 2, 1) == "Z";
}

bool ends_within(pid_t pid, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (process_ended(pid)) return true;
    std::this_thread::sleep_for(20ms);
  }
  return process_ended(pid);
}

// The host's port probe, or a host that crashed as the server was starting: the server finds
// itself orphaned before it could even read its parent.
TEST(Lifecycle, ExitWithParentDoesNotStartWhenTheParentIsAlreadyGone) {
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  const pid_t parent = fork();
  if (parent == 0) {
    const pid_t host = getpid();
    const pid_t server = fork();
    if (server == 0) {
      while (getppid() == host) usleep(1000);  // until the stand-in host is gone
      const pid_t adopter = getppid();
      (void)!write(pipe_fds[1], &adopter, sizeof adopter);
      const std::string binary = server_binary();
      execl(binary.c_str(), binary.c_str(), "--port", "0", "--bind", "127.0.0.1",
            "--exit-with-parent", static_cast<char*>(nullptr));
      _exit(127);
    }
    (void)!write(pipe_fds[1], &server, sizeof server);
    _exit(0);
  }
  close(pipe_fds[1]);
  waitpid(parent, nullptr, 0);
  pid_t server = -1;
  pid_t adopter = -1;
  ASSERT_EQ(read(pipe_fds[0], &server, sizeof server), static_cast<ssize_t>(sizeof server));
  ASSERT_EQ(read(pipe_fds[0], &adopter, sizeof adopter), static_cast<ssize_t>(sizeof adopter));
  close(pipe_fds[0]);
  if (adopter != 1) {
    // Under a subreaper an orphan cannot tell its parent died before it started.
    kill(server, SIGKILL);
    GTEST_SKIP() << "orphans are adopted by process " << adopter << ", not init";
  }
  const bool ended = ends_within(server, 3s);
  if (!ended) kill(server, SIGKILL);
  EXPECT_TRUE(ended) << "the server kept running with no parent";
}

// The parent dies while the server is still starting (here: clearing many leftover upload files).
TEST(Lifecycle, ExitWithParentNoticesAParentThatDiesDuringStartUp) {
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  TempDir data;
  const auto media = data.path() / "media";
  std::filesystem::create_directories(media);
  for (int i = 0; i < 20000; ++i)
    std::ofstream(media / (".upload-" + std::to_string(i) + "-x.part")).put('x');
  const auto media_folder = std::filesystem::canonical(media);

  const auto [parent, server, server_out] =
      start_under_stand_in_host({"--data", data.path().string()});
  ASSERT_GT(server, 0);
  close(server_out);
  // Wait until the server has the media folder open, then end its parent.
  const auto fd_folder = std::filesystem::path("/proc") / std::to_string(server) / "fd";
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  bool scanning = false;
  while (!scanning && std::chrono::steady_clock::now() < deadline) {
    std::error_code ec;
    for (const auto& fd : std::filesystem::directory_iterator(fd_folder, ec)) {
      std::error_code link_ec;
      if (std::filesystem::read_symlink(fd.path(), link_ec) == media_folder) scanning = true;
    }
  }
  kill(parent, SIGKILL);
  waitpid(parent, nullptr, 0);
  // Clearing 20,000 files under the sanitizers on a busy machine can take several seconds; what
  // matters is that the server ends at all, not how fast the disk is.
  const auto status = wait_for_exit(server, 30s);
  if (!status.exited) kill(server, SIGKILL);
  wait_for_exit(server, 5s);
  prctl(PR_SET_CHILD_SUBREAPER, 0);
  EXPECT_TRUE(scanning) << "never saw the server scan its media folder";
  ASSERT_TRUE(status.exited) << "the server outlived its parent";
  EXPECT_EQ(status.code, 0);
}

}  // namespace
}  // namespace tavelune::testing
