// A throwaway PostgreSQL cluster for a test: initdb in a temporary folder, listening on a free
// loopback port, run as the `postgres` system user when the test runs as root (PostgreSQL refuses
// root), stopped and removed with the object.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace tavelune::testing {

class PostgresCluster {
 public:
  // Nothing, with `why` set, where PostgreSQL is not installed or the cluster does not start.
  static std::unique_ptr<PostgresCluster> start(std::string& why);
  ~PostgresCluster();
  PostgresCluster(const PostgresCluster&) = delete;
  PostgresCluster& operator=(const PostgresCluster&) = delete;

  // postgresql://USER:PASSWORD@127.0.0.1:PORT/postgres
  std::string url() const;
  const std::string& password() const { return password_; }
  unsigned short port() const { return port_; }

  // Stops the server (fast shutdown, connections dropped) and starts it again on the same port.
  bool stop();
  bool resume();

 private:
  PostgresCluster() = default;
  bool run(const std::string& command, const std::string& log_name, std::string& why) const;
  std::string pg_ctl(const std::string& action) const;

  std::filesystem::path bin_;
  std::filesystem::path folder_;
  std::string password_;
  unsigned short port_ = 0;
  bool as_postgres_user_ = false;
  bool running_ = false;
};

}  // namespace tavelune::testing
