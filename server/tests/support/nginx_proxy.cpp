/*
 * Runs nginx on a loopback port in front of the given instances, using the deployment's site file
 * with its upstream servers and listen address replaced. Everything is set up in start(): the site
 * file is edited in memory and written to a temporary folder beside a small main configuration
 * that includes it, then nginx is forked and polled until it accepts connections. The returned
 * object owns both the process and the folder, and its destructor stops the first before removing
 * the second.
 */
#include "support/nginx_proxy.hpp"

#include "support/loopback_port.hpp"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tavelune::testing {

namespace fs = std::filesystem;

namespace {

constexpr const char* kNginx = "/usr/sbin/nginx";
constexpr auto kStartWait = std::chrono::seconds{5};
constexpr auto kStopWait = std::chrono::seconds{5};

// Each look uses a new socket, since one whose connect has failed cannot be relied on for another
// try.
bool accepts(unsigned short port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return ok;
}

std::string slurp(const fs::path& file) {
  std::ifstream in(file);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

std::unique_ptr<NginxProxy> NginxProxy::start(const std::vector<unsigned short>& instances,
                                              std::string& why) {
  // The checks that need nothing created come first, so a machine without nginx gets its reason
  // before any folder or process exists.
  if (!fs::exists(kNginx)) {
    why = "nginx is not installed";
    return nullptr;
  }
  const fs::path deployed = fs::path(TAVELUNE_DEPLOY_DIR) / "nginx" / "tavelunelive.conf";
  std::string site = slurp(deployed);
  if (site.empty()) {
    why = "cannot read " + deployed.string();
    return nullptr;
  }
  std::unique_ptr<NginxProxy> proxy(new NginxProxy());
  char pattern[] = "/tmp/tavelune-nginx-XXXXXX";
  if (!::mkdtemp(pattern)) {
    why = "cannot create a temporary folder";
    return nullptr;
  }
  proxy->folder_ = pattern;
  proxy->port_ = free_loopback_port();

  // The deployed file as it is, but for its instances and its port.
  std::string servers;
  for (const auto port : instances)
    servers += "    server 127.0.0.1:" + std::to_string(port) + " max_fails=1 fail_timeout=5s;\n";
  // The expression takes in consecutive server lines as one match, so the list is inserted once
  // per block and not once per deployed line.
  site = std::regex_replace(site, std::regex(R"(( *server 127\.0\.0\.1:\d+[^\n]*\n)+)"), servers);
  site = std::regex_replace(site, std::regex(R"(listen 80;)"),
                            "listen 127.0.0.1:" + std::to_string(proxy->port_) + ";");
  std::ofstream(proxy->folder_ / "site.conf") << site;

  // A site file holds no events or http block, so this main file supplies them. With the daemon
  // and the master process off, the forked pid is the server itself, which the waits below depend
  // on.
  const auto in_folder = [&](const char* name) { return (proxy->folder_ / name).string(); };
  std::ofstream(proxy->folder_ / "nginx.conf")
      << (::geteuid() == 0 ? "user root;\n" : "") << "daemon off;\nmaster_process off;\n"
      << "pid " << in_folder("nginx.pid") << ";\nerror_log " << in_folder("error.log")
      << " warn;\nevents { worker_connections 1024; }\nhttp {\n  access_log off;\n"
      << "  client_body_temp_path " << in_folder("body") << ";\n  proxy_temp_path "
      << in_folder("proxy") << ";\n  fastcgi_temp_path " << in_folder("fastcgi")
      << ";\n  uwsgi_temp_path " << in_folder("uwsgi") << ";\n  scgi_temp_path "
      << in_folder("scgi") << ";\n  add_header X-Test-Upstream $upstream_addr always;\n"
      << "  include " << in_folder("site.conf") << ";\n}\n";

  const std::string config = in_folder("nginx.conf");
  const std::string prefix = proxy->folder_.string() + "/";
  // fork() gives 0 in the child and the child's pid in the parent, so pid_ is positive only on the
  // side that has to stop nginx.
  proxy->pid_ = ::fork();
  if (proxy->pid_ == 0) {
    const std::string log = in_folder("stderr.log");
    if (FILE* out = std::freopen(log.c_str(), "w", stderr)) (void)out;
    ::execl(kNginx, kNginx, "-c", config.c_str(), "-p", prefix.c_str(), nullptr);
    ::_exit(127);
  }
  for (const auto until = std::chrono::steady_clock::now() + kStartWait;
       std::chrono::steady_clock::now() < until;
       std::this_thread::sleep_for(std::chrono::milliseconds{20})) {
    if (accepts(proxy->port_)) return proxy;
    if (::waitpid(proxy->pid_, nullptr, WNOHANG) == proxy->pid_) break;
  }
  // stderr.log holds what nginx prints before it opens its configured error log, so both are
  // needed to explain a failure.
  why = "nginx did not start: " + slurp(proxy->folder_ / "stderr.log") +
        slurp(proxy->folder_ / "error.log");
  return nullptr;
}

NginxProxy::~NginxProxy() {
  // Without a fork there is nothing to signal; -1 passed to kill() would address far more than
  // this child.
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    bool gone = false;
    // Polling with WNOHANG puts a limit on the polite stop: five seconds after SIGTERM, SIGKILL
    // follows. A successful waitpid() also reaps the child, so no zombie remains.
    for (const auto until = std::chrono::steady_clock::now() + kStopWait;
         !gone && std::chrono::steady_clock::now() < until;
         std::this_thread::sleep_for(std::chrono::milliseconds{20}))
      gone = ::waitpid(pid_, nullptr, WNOHANG) == pid_;
    if (!gone) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  std::error_code ec;
  if (!folder_.empty()) fs::remove_all(folder_, ec);
}

}  // namespace tavelune::testing
