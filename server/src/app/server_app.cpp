#include "app/server_app.hpp"

#include "app/network_addresses.hpp"
#include "app/parent_watch.hpp"
#include "app/usable_cpus.hpp"
#include "cloud/cloud_service.hpp"
#include "cloud/store_address.hpp"
#include "common/throttled_log.hpp"
#include "feed/now_feed.hpp"
#include "relay/relay_host.hpp"
#include "relay/room.hpp"
#include "server/listener.hpp"
#include "server/server_context.hpp"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>
#include <vector>

#include <sys/resource.h>

namespace tavelune::app {

namespace net = boost::asio;
namespace fs = std::filesystem;

namespace {

constexpr unsigned kMaxDefaultThreads = 4;
// How long a stopping cloud instance gives its close frames to reach the pages.
constexpr std::chrono::milliseconds kLeaveGrace{300};

// An io_context whose pending handlers can be released while the other contexts still exist.
class IoContext : public net::io_context {
 public:
  using net::io_context::io_context;
  void release_handlers() { shutdown(); }
};

unsigned default_threads() { return std::min(usable_cpus(), kMaxDefaultThreads); }

std::int64_t now_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The clock of the cloud's room records, moved forward by TAVELUNE_CLOUD_CLOCK_SHIFT_DAYS: how the
// tests see rooms age by months in a second. Nothing else reads the shift.
std::function<std::int64_t()> cloud_record_clock() {
  constexpr std::int64_t kDayMs = 24ll * 60 * 60 * 1000;
  std::int64_t shift = 0;
  if (const char* days = std::getenv("TAVELUNE_CLOUD_CLOCK_SHIFT_DAYS"))
    shift = std::strtoll(days, nullptr, 10) * kDayMs;
  return [shift] { return now_ms() + shift; };
}

// Each page holds a descriptor, and the usual soft limit (1024) is a fraction of what the system
// lets a process have: take all of it, so that a crowd of connections meets the per-client limits
// long before the process runs out.
void raise_descriptor_limit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) return;
  limit.rlim_cur = limit.rlim_max;
  if (setrlimit(RLIMIT_NOFILE, &limit) != 0)
    std::cerr << "tavelunelive-server: cannot raise the open-file limit to " << limit.rlim_max
              << std::endl;
}

int startup_error(const std::string& message) {
  std::cerr << "tavelunelive-server: " << message << std::endl;
  return 1;
}

void warn(const std::string& message) {
  std::cerr << "tavelunelive-server: " << message << std::endl;
}

int parent_already_gone() {
  std::cerr << "tavelunelive-server: the process that started the server is gone; not starting"
            << std::endl;
  return 0;
}

}  // namespace

int run_server(const Options& options, pid_t parent_at_start) {
  std::signal(SIGPIPE, SIG_IGN);
  raise_descriptor_limit();
  // The host probes ports and may be gone already: nothing may keep a server it no longer owns.
  if (options.exit_with_parent && parent_gone(parent_at_start)) return parent_already_gone();

  const unsigned threads = options.threads ? options.threads : default_threads();
  // One io_context per thread. The first hosts the room and every /ws session (so a fan-out is
  // one thread's loop), the acceptor and the signals; HTTP connections are spread over all.
  // Declared before everything that holds timers or sockets of theirs, so that on every return
  // those go first and the contexts last.
  std::vector<std::unique_ptr<IoContext>> contexts;
  for (unsigned i = 0; i < threads; ++i) contexts.push_back(std::make_unique<IoContext>(1));
  net::io_context& ioc = *contexts.front();
  std::vector<net::io_context*> context_list;
  for (auto& c : contexts) context_list.push_back(c.get());

  auto context = std::make_shared<server::ServerContext>();
  if (options.static_dir) {
    std::error_code ec;
    const fs::path root = fs::canonical(*options.static_dir, ec);
    if (ec || !fs::is_directory(root)) {
      // The screens and phones already open only need /ws: they keep working.
      warn("--static folder not found: " + *options.static_dir +
           "; pages answer 503 until the server is restarted with the web client");
      context->static_missing = true;
    } else {
      context->static_root = root;
    }
  }
  if (options.data_dir && !options.cloud) {
    // A folder that cannot be written is said now, not at the first upload during a service, and
    // does not take the relay down with it.
    std::string problem;
    // Nothing is being received yet: every temporary file is a crash's leftover.
    media::MediaStore::remove_leftovers(*options.data_dir);
    backup::LibraryBackups::remove_leftovers(fs::path(*options.data_dir) / "library-backups");
    context->media = media::MediaStore::open(*options.data_dir, problem);
    if (!problem.empty()) warn(problem + "; uploads are refused");
    std::string error;
    context->library_backups =
        backup::LibraryBackups::open(fs::path(*options.data_dir) / "library-backups", error);
    if (!context->library_backups) warn(error + "; library snapshots are refused");
  }
  context->max_upload_bytes = options.max_upload_bytes;
  context->origins.extra_origins = options.allowed_origins;

  // Local: one room on the first context. Cloud: one relay host per context, rooms spread over
  // them, each room's connections on its host.
  std::vector<std::shared_ptr<relay::RelayHost>> hosts;
  if (options.cloud) {
    std::vector<relay::RelayHost*> host_list;
    for (auto& c : contexts) {
      hosts.push_back(std::make_shared<relay::RelayHost>(*c));
      host_list.push_back(hosts.back().get());
    }
    std::string error;
    // The address carries a password: from the environment it stays out of `ps`.
    std::string store = options.store.value_or("");
    if (const char* from_env = std::getenv("TAVELUNE_STORE");
        store.empty() && from_env && *from_env) {
      if (!cloud::is_postgres_address(from_env))
        return startup_error("TAVELUNE_STORE: not a postgresql:// address: " +
                             cloud::redacted_address(from_env));
      store = from_env;
    }
    context->cloud =
        cloud::CloudService::open(*options.data_dir, host_list, cloud_record_clock(), error, store);
    if (!context->cloud) return startup_error(error);
    if (options.max_storage_bytes) context->cloud->cap_storage(*options.max_storage_bytes);
    context->trust_proxy = options.trust_proxy;
  } else {
    context->room = std::make_shared<relay::Room>(
        now_ms, [&ioc](std::chrono::milliseconds delay, std::function<void()> task) {
          auto timer = std::make_shared<net::steady_timer>(ioc, delay);
          timer->async_wait([timer, task = std::move(task)](const boost::system::error_code& ec) {
            if (!ec) task();
          });
        });
    context->relay = std::make_shared<relay::RelayHost>(ioc, context->room);
    context->now_feed = feed::NowFeed::attach(context->room, ioc);
    hosts.push_back(context->relay);
  }

  boost::system::error_code ec;
  auto address = net::ip::make_address(options.bind, ec);
  if (ec) return startup_error("--bind: not an IP address: " + options.bind);
  std::shared_ptr<server::Listener> listener;
  // Every interface means IPv6 as well, so that phones may use the IPv6 addresses /api/info
  // offers; a machine without IPv6 falls back to IPv4 alone.
  if (address == net::ip::address_v4::any()) {
    listener = std::make_shared<server::Listener>(
        context_list, net::ip::tcp::endpoint{net::ip::address_v6::any(), options.port}, ec);
    if (!ec) address = net::ip::address_v6::any();
  }
  if (!listener || ec) {
    ec = {};
    listener = std::make_shared<server::Listener>(
        context_list, net::ip::tcp::endpoint{address, options.port}, ec);
  }
  if (ec)
    return startup_error("cannot listen on " + options.bind + ":" + std::to_string(options.port) +
                         ": " + ec.message());
  context->port = listener->port();
  context->addresses = [address] { return lan_addresses(address); };
  listener->set_context(context);

  const auto stop = [&contexts, listener] {
    listener->stop();
    for (auto& c : contexts) c->stop();
  };
  // A cloud instance being stopped tells its pages to reconnect (to another instance, behind the
  // proxy) and lets the close frames go out before it stops; the kept states are saved after.
  net::steady_timer leave_grace(ioc);
  net::signal_set signals(ioc, SIGINT, SIGTERM);
  signals.async_wait(
      [stop, &hosts, &leave_grace, listener](const boost::system::error_code& wait_ec, int) {
        if (wait_ec) return;
        if (hosts.empty()) return stop();
        listener->stop();
        for (auto& host : hosts) host->ask_all_to_leave(relay::kCloseServiceRestart);
        leave_grace.expires_after(kLeaveGrace);
        leave_grace.async_wait([stop](const boost::system::error_code&) { stop(); });
      });
  if (options.exit_with_parent) {
    if (parent_gone(parent_at_start)) return parent_already_gone();  // it died during start-up
    watch_parent(ioc, parent_at_start, stop);
  }

  if (context->cloud) context->cloud->start();
  listener->run();

  // The one start-up line: the host echoes it, test harnesses read the port from it.
  std::string line = "tavelunelive-server listening on port " + std::to_string(context->port) +
                     (options.cloud ? " (cloud):" : ":");
  const auto url = [&](const std::string& host) {
    return " http://" + host + ":" + std::to_string(context->port) + "/";
  };
  if (address.is_unspecified()) {
    line += url("127.0.0.1");
    for (const auto& lan : lan_addresses(address)) line += url(lan);
  } else {
    line += url(address.is_v6() ? "[" + address.to_string() + "]" : address.to_string());
  }
  std::cout << line << std::endl;

  // Keep the other contexts running while they have nothing to do.
  std::vector<net::executor_work_guard<net::io_context::executor_type>> keep_alive;
  for (auto& c : contexts) keep_alive.push_back(net::make_work_guard(*c));
  std::vector<std::thread> workers;
  for (unsigned i = 1; i < threads; ++i)
    workers.emplace_back([c = contexts[i].get()] { c->run(); });
  ioc.run();
  for (auto& c : contexts) c->stop();
  for (auto& worker : workers) worker.join();
  // Tear down so that nothing outlives its io_context: first every pending handler (handlers of
  // one context hold sessions and sockets of another), then our objects, then the contexts.
  keep_alive.clear();
  // The kept states of the cloud's rooms are written before anything goes.
  if (context->cloud) context->cloud->stop();
  for (auto& host : hosts) host->close_all();
  if (context->now_feed) context->now_feed->close_all();
  for (auto& c : contexts) c->release_handlers();
  listener.reset();
  context.reset();
  hosts.clear();
  common::flush_throttled_logs();
  return 0;
}

}  // namespace tavelune::app
