// Debian's nginx on a free loopback port, with the deployment configuration pointed at the given
// instances, in a temporary folder; stopped with the object.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sys/types.h>

namespace tavelune::testing {

class NginxProxy {
 public:
  // Nothing, with `why` set, where nginx is not installed or does not start. Every answer carries
  // X-Test-Upstream: the instance (127.0.0.1:port) that served it.
  static std::unique_ptr<NginxProxy> start(const std::vector<unsigned short>& instances,
                                           std::string& why);
  ~NginxProxy();
  NginxProxy(const NginxProxy&) = delete;
  NginxProxy& operator=(const NginxProxy&) = delete;

  unsigned short port() const { return port_; }

 private:
  NginxProxy() = default;
  std::filesystem::path folder_;
  unsigned short port_ = 0;
  pid_t pid_ = -1;
};

}  // namespace tavelune::testing
