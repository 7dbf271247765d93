// Starts the real tavelunelive-server binary on a free loopback port for an integration test.
#pragma once

#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sys/types.h>

namespace tavelune::testing {

inline constexpr std::chrono::seconds kStartTimeout{10};

struct ExitStatus {
  bool exited = false;  // false: still running after the wait
  int code = -1;        // exit code, or -1 when killed by a signal
  int signal = 0;
};

// How the server process is started, beyond its arguments.
struct SpawnOptions {
  // Where its standard error goes (appended); empty: to the test's own.
  std::filesystem::path stderr_file{};
  // Runs it without the right to override file permissions, as a root-run server would be an
  // ordinary user for a read-only folder. Tests that need it skip when this process cannot.
  bool without_file_override = false;
  // Added to its environment.
  std::vector<std::pair<std::string, std::string>> env{};
  // The largest file it may write (RLIMIT_FSIZE): a disk that fills up, for one process.
  std::optional<std::uint64_t> file_size_limit{};
  // Its open-file limits (as the usual 1024 of a login shell), within this process's hard limit.
  struct OpenFiles {
    std::size_t soft = 0;
    std::optional<std::size_t> hard{};
  };
  std::optional<OpenFiles> open_files{};
};

// Raises this process's soft open-file limit to its hard one (for tests that open many sockets);
// returns the limit now in force.
std::size_t raise_own_open_files();
// The soft and hard open-file limits of process `pid`, from /proc.
std::pair<std::size_t, std::size_t> open_files_of(pid_t pid);

// Whether this process may start servers with `without_file_override`.
bool can_drop_file_override();

class ServerProcess {
 public:
  // Runs the binary with --port 0 --bind 127.0.0.1 plus `args`, and waits for the start-up line.
  explicit ServerProcess(const std::vector<std::string>& args, const SpawnOptions& spawn = {});
  // The same with `env` added to its environment.
  ServerProcess(const std::vector<std::string>& args,
                const std::vector<std::pair<std::string, std::string>>& env);
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  unsigned short port() const { return port_; }
  pid_t pid() const { return pid_; }
  const std::string& startup_line() const { return line_; }
  // Resident memory of the server process in KiB (from /proc).
  long rss_kib() const;
  ExitStatus stop(int signal = SIGTERM, std::chrono::milliseconds wait = std::chrono::seconds{5});

 private:
  pid_t pid_ = -1;
  unsigned short port_ = 0;
  std::string line_;
};

// Runs the binary with exactly `args` and waits for it to end (bounded); captures its output.
struct RunResult {
  ExitStatus status;
  std::string out;
  std::string err;
};
RunResult run_server_binary(const std::vector<std::string>& args,
                            std::chrono::milliseconds timeout = std::chrono::seconds{5});

ExitStatus wait_for_exit(pid_t pid, std::chrono::milliseconds timeout);

std::string server_binary();

// A fresh temporary folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace tavelune::testing
