/*
 * Creates a throwaway PostgreSQL cluster in a temporary folder and runs its server on a loopback
 * port. start() finds the installed programs, prepares the folder and a password, runs initdb,
 * then calls resume() with a new port until the server comes up. Every program goes through run(),
 * which builds a shell line, switches user when needed and keeps the output in a log. running_
 * records whether a server is up, so stop() and resume() can simulate an outage on the same data
 * and port, and the destructor knows whether to stop anything.
 */
#include "support/postgres_cluster.hpp"

#include "support/loopback_port.hpp"

#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tavelune::testing {

namespace fs = std::filesystem;

namespace {

constexpr const char* kUser = "tavelune";
constexpr int kStartWaitSeconds = 20;
constexpr int kStopWaitSeconds = 10;
constexpr int kPortAttempts = 3;

// The newest installed server's programs: /usr/lib/postgresql/<major>/bin.
fs::path server_programs() {
  // A missing directory sets `ec` and leaves the loop with no entries, so the result is an empty
  // path. Versions compare as numbers: 16 beats 9, which a comparison of names would get wrong.
  fs::path best;
  int best_major = -1;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec)) {
    const auto bin = entry.path() / "bin";
    if (!fs::exists(bin / "initdb") || !fs::exists(bin / "pg_ctl")) continue;
    const int major = std::atoi(entry.path().filename().c_str());
    if (major > best_major) {
      best_major = major;
      best = bin;
    }
  }
  return best;
}

// The result holds only letters and digits, so it can stand in the connection URL without
// escaping.
std::string random_password() {
  std::random_device device;
  std::ostringstream out;
  for (int i = 0; i < 4; ++i) out << std::hex << device();
  return "pw" + out.str();
}

// Keeps the last 800 bytes, where the cause of a failure usually is: a log of 1000 bytes is cut
// from offset 200.
std::string tail_of(const fs::path& file) {
  std::ifstream in(file);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return text.size() > 800 ? text.substr(text.size() - 800) : text;
}

}  // namespace

std::unique_ptr<PostgresCluster> PostgresCluster::start(std::string& why) {
  std::unique_ptr<PostgresCluster> cluster(new PostgresCluster());
  cluster->bin_ = server_programs();
  if (cluster->bin_.empty()) {
    why = "PostgreSQL is not installed (no /usr/lib/postgresql/*/bin/initdb)";
    return nullptr;
  }
  char pattern[] = "/tmp/tavelune-pg-XXXXXX";
  if (!::mkdtemp(pattern)) {
    why = "cannot create a temporary folder";
    return nullptr;
  }
  cluster->folder_ = pattern;
  // PostgreSQL refuses to run as root, and mkdtemp() makes a folder that only its owner can enter.
  // As root, the folder is therefore handed to the postgres user, and run() switches to that user
  // from here on.
  if (::geteuid() == 0) {
    const passwd* user = ::getpwnam("postgres");
    if (!user) {
      why = "running as root and there is no postgres system user to run the cluster as";
      return nullptr;
    }
    if (::chown(pattern, user->pw_uid, user->pw_gid) != 0) {
      why = "cannot hand the temporary folder to the postgres user";
      return nullptr;
    }
    cluster->as_postgres_user_ = true;
  }
  cluster->password_ = random_password();
  const auto password_file = cluster->folder_ / "password";
  std::ofstream(password_file) << cluster->password_ << '\n';
  // This process wrote the file as root, so initdb needs it handed over separately from the
  // folder.
  if (cluster->as_postgres_user_) {
    const passwd* user = ::getpwnam("postgres");
    if (::chown(password_file.c_str(), user->pw_uid, user->pw_gid) != 0) {
      why = "cannot hand the password file to the postgres user";
      return nullptr;
    }
  }
  if (!cluster->run((cluster->bin_ / "initdb").string() + " --no-sync --auth=scram-sha-256 -U " +
                        kUser + " --pwfile=" + password_file.string() + " -D " +
                        (cluster->folder_ / "data").string(),
                    "initdb.log", why))
    return nullptr;
  // Another process can take the port between its choice and the server's bind, so each attempt
  // picks a new one. The port is passed at start and not stored in the data folder, so initdb need
  // not run again.
  for (int attempt = 0; attempt < kPortAttempts; ++attempt) {
    cluster->port_ = free_loopback_port();
    if (cluster->resume()) return cluster;
  }
  why = "the PostgreSQL server did not start: " + tail_of(cluster->folder_ / "server.log");
  return nullptr;
}

// An immediate stop skips the clean shutdown, which costs nothing because the data is deleted
// next.
PostgresCluster::~PostgresCluster() {
  if (running_) {
    std::string ignored;
    run(pg_ctl("-m immediate stop"), "stop.log", ignored);
  }
  std::error_code ec;
  if (!folder_.empty()) fs::remove_all(folder_, ec);
}

std::string PostgresCluster::url() const {
  return std::string("postgresql://") + kUser + ":" + password_ +
         "@127.0.0.1:" + std::to_string(port_) + "/postgres";
}

// `-w` makes pg_ctl wait for the action to finish, up to 10 seconds for a stop and 20 for a start,
// so its exit status tells the outcome.
std::string PostgresCluster::pg_ctl(const std::string& action) const {
  return (bin_ / "pg_ctl").string() + " -D " + (folder_ / "data").string() + " -l " +
         (folder_ / "server.log").string() + " -w -t " +
         std::to_string(action.find("stop") != std::string::npos ? kStopWaitSeconds
                                                                 : kStartWaitSeconds) +
         " " + action;
}

// Reuses port_, so the address from url() still holds after a stop() and resume(). The escaped
// quotes are for the shell in run(): they keep the server options together as one argument.
bool PostgresCluster::resume() {
  std::string why;
  // Only the loopback port: the Unix socket goes into our own folder, not /var/run/postgresql.
  running_ =
      run(pg_ctl("-o \"-p " + std::to_string(port_) + " -k " + folder_.string() +
                 " -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=60\" start"),
          "start.log", why);
  return running_;
}

// A fast stop disconnects clients and shuts down cleanly. If it fails, running_ stays true and the
// destructor tries again; with no server running, the answer is true whatever pg_ctl reports.
bool PostgresCluster::stop() {
  std::string why;
  if (run(pg_ctl("-m fast stop"), "stop.log", why)) running_ = false;
  return !running_;
}

// The command goes to the shell unquoted, so its paths must not contain spaces. Each run
// overwrites the log of that name, and `why` changes only on failure.
bool PostgresCluster::run(const std::string& command, const std::string& log_name,
                          std::string& why) const {
  const auto log = folder_ / log_name;
  // Our own programs and folders only: nothing in these commands comes from outside the test.
  std::string line = "cd " + folder_.string() + " && ";
  if (as_postgres_user_) line += "runuser -u postgres -- ";
  line += command + " >" + log.string() + " 2>&1";
  if (std::system(line.c_str()) == 0) return true;
  why = command.substr(0, command.find(' ')) + " failed: " + tail_of(log);
  return false;
}

}  // namespace tavelune::testing
