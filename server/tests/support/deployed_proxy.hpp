// A stock proxy from Debian (nginx or HAProxy) on a free loopback port, running the deployment
// configuration pointed at the given instances, in a temporary folder; stopped with the object.
#pragma once

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <sys/types.h>

namespace tavelune::testing {

enum class ProxyKind { nginx, haproxy };

std::string name_of(ProxyKind kind);
inline void PrintTo(ProxyKind kind, std::ostream* out) { *out << name_of(kind); }

class DeployedProxy {
 public:
  // Nothing, with `why` set, where the proxy is not installed or does not start. Every answer
  // carries X-Test-Upstream: the instance (127.0.0.1:port) that served it.
  static std::unique_ptr<DeployedProxy> start(ProxyKind kind,
                                              const std::vector<unsigned short>& instances,
                                              std::string& why);
  ~DeployedProxy();
  DeployedProxy(const DeployedProxy&) = delete;
  DeployedProxy& operator=(const DeployedProxy&) = delete;

  unsigned short port() const { return port_; }

 private:
  DeployedProxy() = default;
  bool write_nginx(const std::vector<unsigned short>& instances, std::string& why);
  bool write_haproxy(const std::vector<unsigned short>& instances, std::string& why);

  std::filesystem::path folder_;
  unsigned short port_ = 0;
  pid_t pid_ = -1;
};

}  // namespace tavelune::testing
