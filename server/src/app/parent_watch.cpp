#include "app/parent_watch.hpp"

#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>

#include <unistd.h>
#include <csignal>
#include <memory>

#if defined(__linux__)
#include <sys/prctl.h>
#endif

namespace tavelune::app {

namespace net = boost::asio;

namespace {

struct ParentWatch : std::enable_shared_from_this<ParentWatch> {
  ParentWatch(net::io_context& ioc, pid_t watched, std::function<void()> gone)
      : timer(ioc), signals(ioc), on_gone(std::move(gone)), parent(watched) {}

  void start() {
#if defined(__linux__)
    // The kernel tells us at once when the parent dies. The signal is one of our own choosing and
    // only triggers a check, because Linux also sends it when the parent's *thread* that spawned
    // us ends while the parent lives on.
    prctl(PR_SET_PDEATHSIG, SIGUSR1);
    signals.add(SIGUSR1);
    listen_signal();
#endif
    // Polling covers every platform and the window before prctl took effect. (macOS would use
    // kqueue's EVFILT_PROC / NOTE_EXIT here; polling is its fallback.)
    check();
  }

  void listen_signal() {
    signals.async_wait([self = shared_from_this()](const boost::system::error_code& ec, int) {
      if (ec) return;
      if (!self->check_now()) self->listen_signal();
    });
  }

  // True once the parent is gone (and the callback has run).
  bool check_now() {
    if (fired) return true;
    if (!parent_gone(parent)) return false;
    fired = true;
    on_gone();
    return true;
  }

  void check() {
    if (check_now()) return;
    timer.expires_after(kParentCheckInterval);
    timer.async_wait([self = shared_from_this()](const boost::system::error_code& ec) {
      if (!ec) self->check();
    });
  }

  net::steady_timer timer;
  net::signal_set signals;
  std::function<void()> on_gone;
  pid_t parent;
  bool fired = false;
};

}  // namespace

bool parent_gone(pid_t parent) { return parent <= 1 || getppid() != parent; }

void watch_parent(net::io_context& ioc, pid_t parent, std::function<void()> on_parent_gone) {
  std::make_shared<ParentWatch>(ioc, parent, std::move(on_parent_gone))->start();
}

}  // namespace tavelune::app
