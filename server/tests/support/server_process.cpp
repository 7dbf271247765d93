#include "support/server_process.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string_view>
#include <thread>

#include <fcntl.h>
#include <linux/capability.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavelune::testing {

namespace {

// Removes the file-permission override from the bounding set: after exec even root lacks it.
bool drop_file_override() {
  return prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0) == 0 &&
         prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0) == 0;
}

pid_t spawn(const std::vector<std::string>& args, int out_fd, int err_fd,
            const SpawnOptions& options = {}) {
  std::vector<char*> argv;
  std::string binary = server_binary();
  argv.push_back(binary.data());
  std::vector<std::string> copy = args;
  for (auto& arg : copy) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out_fd, 1);
    dup2(err_fd, 2);
    for (const auto& [name, value] : options.env) setenv(name.c_str(), value.c_str(), 1);
    if (options.without_file_override && !drop_file_override()) _exit(126);
    if (options.file_size_limit) {
      // Writes past the limit fail with EFBIG, as on a full disk, instead of killing the server.
      signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{*options.file_size_limit, *options.file_size_limit};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
    }
    if (options.open_files) {
      rlimit limit{};
      getrlimit(RLIMIT_NOFILE, &limit);
      limit.rlim_cur = std::min<rlim_t>(options.open_files->soft, limit.rlim_max);
      if (options.open_files->hard)
        limit.rlim_max = std::min<rlim_t>(*options.open_files->hard, limit.rlim_max);
      limit.rlim_cur = std::min(limit.rlim_cur, limit.rlim_max);
      if (setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(125);
    }
    execv(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

// Reads what is available on `fd` into `into` until `done` says so or the deadline passes.
template <class Done>
bool read_until(int fd, std::string& into, std::chrono::steady_clock::time_point deadline,
                Done done) {
  char chunk[4096];
  while (!done()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n <= 0) return done();
    into.append(chunk, static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

std::size_t raise_own_open_files() {
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
  getrlimit(RLIMIT_NOFILE, &limit);
  return static_cast<std::size_t>(limit.rlim_cur);
}

std::pair<std::size_t, std::size_t> open_files_of(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/limits");
  std::string line;
  while (std::getline(in, line)) {
    if (!line.starts_with("Max open files")) continue;
    std::size_t soft = 0;
    std::size_t hard = 0;
    std::sscanf(line.c_str() + std::string_view("Max open files").size(), "%zu %zu", &soft, &hard);
    return {soft, hard};
  }
  return {0, 0};
}

std::string server_binary() {
  if (const char* env = std::getenv("TAVELUNE_SERVER_BIN")) return env;
  return TAVELUNE_SERVER_BINARY;
}

ExitStatus wait_for_exit(pid_t pid, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      ExitStatus out{true, -1, 0};
      if (WIFEXITED(status)) out.code = WEXITSTATUS(status);
      if (WIFSIGNALED(status)) out.signal = WTERMSIG(status);
      return out;
    }
    if (done < 0) return ExitStatus{true, -1, 0};
    if (std::chrono::steady_clock::now() >= deadline) return ExitStatus{};
    std::this_thread::sleep_for(std::chrono::milliseconds{10});
  }
}

bool can_drop_file_override() {
  const pid_t pid = fork();
  if (pid == 0) _exit(drop_file_override() ? 0 : 1);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

ServerProcess::ServerProcess(const std::vector<std::string>& args,
                             const std::vector<std::pair<std::string, std::string>>& env)
    : ServerProcess(args, SpawnOptions{.env = env}) {}

ServerProcess::ServerProcess(const std::vector<std::string>& args, const SpawnOptions& spawn_with) {
  int out_pipe[2];
  if (pipe(out_pipe) != 0) throw std::runtime_error("pipe");
  std::vector<std::string> full{"--port", "0", "--bind", "127.0.0.1"};
  full.insert(full.end(), args.begin(), args.end());
  // The server's standard error goes to ours, so a failing test shows its messages.
  int err_fd = 2;
  if (!spawn_with.stderr_file.empty()) {
    err_fd = open(spawn_with.stderr_file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (err_fd < 0) throw std::runtime_error("cannot open " + spawn_with.stderr_file.string());
  }
  pid_ = spawn(full, out_pipe[1], err_fd, spawn_with);
  if (err_fd != 2) close(err_fd);
  close(out_pipe[1]);
  std::string out;
  const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
  read_until(out_pipe[0], out, deadline, [&] { return out.find('\n') != std::string::npos; });
  close(out_pipe[0]);
  constexpr std::string_view kListening = "listening on port ";
  const auto at = out.find(kListening);
  const auto digits = at == std::string::npos ? std::string::npos : at + kListening.size();
  if (digits == std::string::npos || digits >= out.size() || !std::isdigit(out[digits])) {
    stop(SIGKILL);
    throw std::runtime_error("server did not start: " + out);
  }
  line_ = out.substr(0, out.find('\n'));
  port_ = static_cast<unsigned short>(std::stoi(out.substr(digits)));
}

ServerProcess::~ServerProcess() {
  if (pid_ > 0) stop(SIGKILL);
}

long ServerProcess::rss_kib() const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      long kib = 0;
      status >> kib;
      return kib;
    }
  }
  return -1;
}

ExitStatus ServerProcess::stop(int signal, std::chrono::milliseconds wait) {
  if (pid_ <= 0) return ExitStatus{true, -1, 0};
  kill(pid_, signal);
  auto status = wait_for_exit(pid_, wait);
  if (!status.exited) {
    kill(pid_, SIGKILL);
    wait_for_exit(pid_, std::chrono::seconds{5});
  }
  pid_ = -1;
  return status;
}

RunResult run_server_binary(const std::vector<std::string>& args,
                            std::chrono::milliseconds timeout) {
  int out_pipe[2];
  int err_pipe[2];
  if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) throw std::runtime_error("pipe");
  const pid_t pid = spawn(args, out_pipe[1], err_pipe[1]);
  close(out_pipe[1]);
  close(err_pipe[1]);
  RunResult result;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  bool out_open = true;
  bool err_open = true;
  while ((out_open || err_open) && std::chrono::steady_clock::now() < deadline) {
    pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
    if (poll(fds, 2, 50) <= 0) continue;
    char chunk[4096];
    for (int i = 0; i < 2; ++i) {
      if (!(fds[i].revents & (POLLIN | POLLHUP))) continue;
      const ssize_t n = read(fds[i].fd, chunk, sizeof chunk);
      if (n <= 0) {
        (i == 0 ? out_open : err_open) = false;
        continue;
      }
      (i == 0 ? result.out : result.err).append(chunk, static_cast<std::size_t>(n));
    }
  }
  close(out_pipe[0]);
  close(err_pipe[0]);
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  result.status = wait_for_exit(pid, std::max(left, std::chrono::milliseconds{100}));
  if (!result.status.exited) {
    kill(pid, SIGKILL);
    wait_for_exit(pid, std::chrono::seconds{5});
  }
  return result;
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tavelune-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace tavelune::testing
