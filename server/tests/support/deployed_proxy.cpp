/*
 * Runs a stock nginx or HAProxy on a loopback port from the deployment configuration, rewritten
 * for a test. start() makes a temporary folder, picks a port, has write_nginx() or write_haproxy()
 * put the edited files in the folder, then forks the program and polls until the port accepts a
 * connection. folder_, port_ and pid_ are filled in that order, because the files contain the port
 * and the child reads the files. The destructor works from the same three fields, so a start that
 * gives up part way leaves its cleanup to it.
 */
#include "support/deployed_proxy.hpp"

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
constexpr const char* kHaproxy = "/usr/sbin/haproxy";
constexpr auto kStartWait = std::chrono::seconds{5};
constexpr auto kStopWait = std::chrono::seconds{5};

// Probes with a real TCP connection that is closed at once, without sending a byte; a refused
// connection means the proxy is not listening yet.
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

// A file that cannot be opened gives an empty string: the writers report that as unreadable, and
// the failure message in start() just gains nothing from it.
std::string slurp(const fs::path& file) {
  std::ifstream in(file);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

fs::path deployed(const char* file) { return fs::path(TAVELUNE_DEPLOY_DIR) / file; }

}  // namespace

std::string name_of(ProxyKind kind) { return kind == ProxyKind::nginx ? "nginx" : "haproxy"; }

// The deployed file as it is, but for its instances and its port.
bool DeployedProxy::write_nginx(const std::vector<unsigned short>& instances, std::string& why) {
  std::string site = slurp(deployed("nginx/tavelunelive.conf"));
  if (site.empty()) {
    why = "cannot read the nginx configuration";
    return false;
  }
  std::string servers;
  for (const auto port : instances)
    servers += "    server 127.0.0.1:" + std::to_string(port) + " max_fails=1 fail_timeout=5s;\n";
  // A whole run of adjacent server lines gives way to one line per instance, options included:
  // ports 4001 and 4002 yield two lines, however many were deployed.
  site = std::regex_replace(site, std::regex(R"(( *server 127\.0\.0\.1:\d+[^\n]*\n)+)"), servers);
  // The deployed listen options stay: only the address changes.
  site = std::regex_replace(site, std::regex(R"(listen 80\b)"),
                            "listen 127.0.0.1:" + std::to_string(port_));
  // The unnamed stream closes at the end of the statement, so the file is complete before the
  // proxy is forked.
  std::ofstream(folder_ / "site.conf") << site;

  // Running in the foreground without a master keeps nginx in the forked process itself, so pid_
  // is the process to wait for and to stop. The pid file, error log and temporary paths all point
  // into the folder, and `always` puts the header on error answers too.
  const auto in_folder = [&](const char* name) { return (folder_ / name).string(); };
  std::ofstream(folder_ / "nginx.conf")
      << (::geteuid() == 0 ? "user root;\n" : "") << "daemon off;\nmaster_process off;\n"
      << "pid " << in_folder("nginx.pid") << ";\nerror_log " << in_folder("error.log")
      << " warn;\nevents { worker_connections 1024; }\nhttp {\n  access_log off;\n"
      << "  client_body_temp_path " << in_folder("body") << ";\n  proxy_temp_path "
      << in_folder("proxy") << ";\n  fastcgi_temp_path " << in_folder("fastcgi")
      << ";\n  uwsgi_temp_path " << in_folder("uwsgi") << ";\n  scgi_temp_path "
      << in_folder("scgi") << ";\n  add_header X-Test-Upstream $upstream_addr always;\n"
      << "  include " << in_folder("site.conf") << ";\n}\n";
  return true;
}

bool DeployedProxy::write_haproxy(const std::vector<unsigned short>& instances, std::string& why) {
  std::string config = slurp(deployed("haproxy/tavelunelive.cfg"));
  if (config.empty()) {
    why = "cannot read the HAProxy configuration";
    return false;
  }
  std::string servers;
  for (const auto port : instances)
    servers += "    server i" + std::to_string(port) + " 127.0.0.1:" + std::to_string(port) + "\n";
  // The upstream's address goes back with each answer, after the backend's own lines.
  servers += "    http-response set-header X-Test-Upstream %si:%sp\n";
  // Only `$` is special in the replacement text, so `%si:%sp` reaches HAProxy unchanged and is
  // expanded there.
  config = std::regex_replace(config, std::regex(R"(( *server i\d+ 127\.0\.0\.1:\d+[^\n]*\n)+)"),
                              servers);
  config = std::regex_replace(config, std::regex(R"(maxconn \d+)"), "maxconn 1024");
  config = std::regex_replace(config, std::regex(R"(bind :80)"),
                              "bind 127.0.0.1:" + std::to_string(port_));
  std::ofstream(folder_ / "haproxy.cfg") << config;
  return true;
}

std::unique_ptr<DeployedProxy> DeployedProxy::start(ProxyKind kind,
                                                    const std::vector<unsigned short>& instances,
                                                    std::string& why) {
  const char* binary = kind == ProxyKind::nginx ? kNginx : kHaproxy;
  if (!fs::exists(binary)) {
    why = name_of(kind) + " is not installed";
    return nullptr;
  }
  std::unique_ptr<DeployedProxy> proxy(new DeployedProxy());
  // mkdtemp() overwrites the X's in place, so this must be a writable array and not a pointer to a
  // literal.
  char pattern[] = "/tmp/tavelune-proxy-XXXXXX";
  if (!::mkdtemp(pattern)) {
    why = "cannot create a temporary folder";
    return nullptr;
  }
  proxy->folder_ = pattern;
  proxy->port_ = free_loopback_port();
  if (!(kind == ProxyKind::nginx ? proxy->write_nginx(instances, why)
                                 : proxy->write_haproxy(instances, why)))
    return nullptr;

  const std::string nginx_config = (proxy->folder_ / "nginx.conf").string();
  const std::string prefix = proxy->folder_.string() + "/";
  const std::string haproxy_config = (proxy->folder_ / "haproxy.cfg").string();
  const std::string log = (proxy->folder_ / "stderr.log").string();
  // The child must never return from here: it would run the destructor on its copy of the object
  // and delete the folder. It either becomes the proxy or leaves through _exit(), which runs no
  // destructors.
  proxy->pid_ = ::fork();
  if (proxy->pid_ == 0) {
    if (FILE* out = std::freopen(log.c_str(), "w", stderr)) (void)out;
    if (kind == ProxyKind::nginx)
      ::execl(kNginx, kNginx, "-c", nginx_config.c_str(), "-p", prefix.c_str(), nullptr);
    else
      ::execl(kHaproxy, kHaproxy, "-db", "-f", haproxy_config.c_str(), nullptr);
    ::_exit(127);
  }
  // Looks every 20 ms until the port accepts, the child has exited or five seconds have passed.
  for (const auto until = std::chrono::steady_clock::now() + kStartWait;
       std::chrono::steady_clock::now() < until;
       std::this_thread::sleep_for(std::chrono::milliseconds{20})) {
    if (accepts(proxy->port_)) return proxy;
    if (::waitpid(proxy->pid_, nullptr, WNOHANG) == proxy->pid_) break;
  }
  why = name_of(kind) + " did not start: " + slurp(log) + slurp(proxy->folder_ / "error.log");
  return nullptr;
}

DeployedProxy::~DeployedProxy() {
  // pid_ stays -1 until the fork, and kill(-1) would signal every process the user may signal, so
  // this test must stay.
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    bool gone = false;
    for (const auto until = std::chrono::steady_clock::now() + kStopWait;
         !gone && std::chrono::steady_clock::now() < until;
         std::this_thread::sleep_for(std::chrono::milliseconds{20}))
      gone = ::waitpid(pid_, nullptr, WNOHANG) == pid_;
    // SIGKILL cannot be caught or ignored, so the wait after it can block without a deadline.
    if (!gone) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  // The folder goes last, once the process that writes into it has been stopped. The error_code
  // overload reports failure without throwing, which a destructor must not do.
  std::error_code ec;
  if (!folder_.empty()) fs::remove_all(folder_, ec);
}

}  // namespace tavelune::testing
