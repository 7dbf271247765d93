// tavelunelive-probe: the host exactly as main.cpp builds it, plus a script of test steps run
// once the run loop is ready. Only the integration tests start it; the product binary has no
// such hook. Every line it writes starts with "[probe] ".
//
//   tavelunelive-probe [--timeout SECONDS] STEP...
//
// Steps (one argument each):
//   wait-title LABEL TITLE   until the page of window LABEL has that title
//   wait-load LABEL          until window LABEL has finished loading a page
//   eval LABEL BODY          run BODY as an async function in the page; print its JSON result
//   sleep MS                 let the run loop turn for MS milliseconds
//   print TEXT               print TEXT
//   screenshot FILE          write a PNG of the whole screen
//   metrics                  print launch → title and → first paint times, and resident memory
//   server-pid               print the pid of the server child, or "none"
//   close LABEL              close window LABEL as its close button would
//   quit                     quit as the Quit menu item does
#include <glib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/hostApp.hpp"
#include "app/localServer.hpp"

namespace {

using tavelune::shell::AppHandle;
using tavelune::shell::RunEvent;
using tavelune::shell::WindowEvent;

void say(const std::string& text) {
  flockfile(stderr);
  std::fprintf(stderr, "[probe] %s\n", text.c_str());
  std::fflush(stderr);
  funlockfile(stderr);
}

double nowEpochMs() { return static_cast<double>(g_get_real_time()) / 1000.0; }

/// When this process started, in epoch milliseconds (from /proc: exec and library loading count).
double launchEpochMs() {
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  for (int i = 3; i <= 22 && fields >> field; ++i) {
  }
  const double startTicks = std::atof(field.c_str());
  timespec boot{};
  clock_gettime(CLOCK_BOOTTIME, &boot);
  const double bootMs =
      static_cast<double>(boot.tv_sec) * 1000.0 + static_cast<double>(boot.tv_nsec) / 1e6;
  return nowEpochMs() - (bootMs - startTicks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK)));
}

long residentKb(const std::string& pid) {
  std::ifstream status("/proc/" + pid + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return 0;
}

/// This process's proportional set size: shared pages counted by share.
long proportionalKb() {
  std::ifstream rollup("/proc/self/smaps_rollup");
  std::string line;
  while (std::getline(rollup, line)) {
    if (line.rfind("Pss:", 0) == 0) return std::atol(line.c_str() + 4);
  }
  return 0;
}

/// Resident memory of the WebKit processes below this one (web content runs under bubblewrap,
/// so it is a grandchild).
std::string webkitDescendantsKb() {
  struct Proc {
    std::string pid, ppid, comm;
  };
  std::vector<Proc> all;
  GDir* proc = g_dir_open("/proc", 0, nullptr);
  while (const char* name = proc != nullptr ? g_dir_read_name(proc) : nullptr) {
    if (!g_ascii_isdigit(name[0])) continue;
    std::ifstream stat(std::string("/proc/") + name + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto open = text.find('(');
    const auto close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    std::istringstream rest(text.substr(close + 2));
    std::string state, ppid;
    rest >> state >> ppid;
    all.push_back({name, ppid, text.substr(open + 1, close - open - 1)});
  }
  if (proc != nullptr) g_dir_close(proc);
  std::set<std::string> below{std::to_string(getpid())};
  for (bool grew = true; grew;) {
    grew = false;
    for (const auto& p : all) {
      if (below.count(p.ppid) && below.insert(p.pid).second) grew = true;
    }
  }
  long total = 0;
  std::ostringstream out;
  for (const auto& p : all) {
    if (!below.count(p.pid) || p.comm.rfind("WebKit", 0) != 0) continue;
    const long kb = residentKb(p.pid);
    total += kb;
    out << " " << p.comm << "=" << kb;
  }
  return "webkit-rss-kb=" + std::to_string(total) + out.str();
}

class Probe {
 public:
  Probe(std::vector<std::string> steps, int timeoutSeconds)
      : steps_(std::move(steps)), timeout_(timeoutSeconds) {}

  void ready(AppHandle& app) {
    app_ = &app;
    g_timeout_add_seconds(static_cast<guint>(timeout_), &Probe::onTimeout, this);
    advance();
  }

  void windowEvent(const WindowEvent& e) {
    switch (e.kind) {
      case WindowEvent::Kind::PageTitleChanged:
        titles_[e.label] = e.text;
        if (!titleSeenMs_.count(e.label + "\n" + e.text))
          titleSeenMs_[e.label + "\n" + e.text] = nowEpochMs();
        break;
      case WindowEvent::Kind::LoadFinished:
        loaded_.insert(e.label);
        if (e.label == "main" && loadedAtMs_ == 0) loadedAtMs_ = nowEpochMs();
        break;
      case WindowEvent::Kind::LoadFailed:
        say("load failed in " + e.label + ": " + e.text);
        break;
      case WindowEvent::Kind::Created:
        loaded_.erase(e.label);
        if (e.label == "main" && createdAtMs_ == 0) createdAtMs_ = nowEpochMs();
        break;
      default:
        break;
    }
    if (app_ != nullptr && waitingForEvent_) advance();
  }

  bool timedOut() const { return timedOut_; }

 private:
  static gboolean onTimeout(gpointer self) {
    auto* probe = static_cast<Probe*>(self);
    probe->timedOut_ = true;
    say("timeout at step " + std::to_string(probe->next_ + 1) + ": " +
        (probe->next_ < probe->steps_.size() ? probe->steps_[probe->next_] : "(none)"));
    probe->app_->quit();
    return G_SOURCE_REMOVE;
  }

  /// Runs steps until one has to wait.
  void advance() {
    waitingForEvent_ = false;
    while (next_ < steps_.size() && !timedOut_) {
      const std::string& step = steps_[next_];
      const auto space = step.find(' ');
      const std::string verb = step.substr(0, space);
      const std::string rest = space == std::string::npos ? "" : step.substr(space + 1);
      const auto space2 = rest.find(' ');
      const std::string first = rest.substr(0, space2);
      const std::string second = space2 == std::string::npos ? "" : rest.substr(space2 + 1);

      if (verb == "wait-title") {
        auto it = titles_.find(first);
        if (it == titles_.end() || it->second != second) return wait();
        titleAtMs_ = titleSeenMs_[first + "\n" + second];
      } else if (verb == "wait-load") {
        if (!loaded_.count(first)) return wait();
      } else if (verb == "eval" || verb == "metrics") {
        const bool metrics = verb == "metrics";
        const std::string label = metrics ? "main" : first;
        const std::string body = metrics ? kPaintScript : second;
        ++next_;
        app_->evaluate(label, body, [this, label, metrics](tavelune::shell::Result<std::string> r) {
          if (metrics) {
            report(r ? *r : "null");
          } else if (r) {
            say("eval " + label + ": " + *r);
          } else {
            say("eval " + label + " failed: " + r.error());
          }
          advance();
        });
        return;
      } else if (verb == "sleep") {
        ++next_;
        g_timeout_add(
            static_cast<guint>(std::atoi(first.c_str())),
            [](gpointer self) -> gboolean {
              static_cast<Probe*>(self)->advance();
              return G_SOURCE_REMOVE;
            },
            this);
        return;
      } else if (verb == "print") {
        say(rest);
      } else if (verb == "screenshot") {
        auto saved = app_->saveScreenshot(rest);
        say(saved ? "screenshot " + rest : "screenshot failed: " + saved.error());
      } else if (verb == "server-pid") {
        auto server = app_->state<tavelune::host::Server>();
        std::lock_guard lock(server->mutex);
        say("server-pid " +
            (server->child ? std::to_string(server->child->pid()) : std::string("none")));
      } else if (verb == "close") {
        auto closed = app_->windows().close(first);
        if (!closed) say("close failed: " + closed.error());
      } else if (verb == "quit") {
        say("quitting");
        ++next_;
        app_->quit();
        return;
      } else {
        say("unknown step: " + step);
        timedOut_ = true;
        app_->quit();
        return;
      }
      ++next_;
    }
  }

  void wait() { waitingForEvent_ = true; }

  void report(const std::string& paintJson) {
    // {"fcp": epoch ms or null}
    const double launch = launchEpochMs();
    double fcp = 0;
    if (auto at = paintJson.find("\"fcp\":"); at != std::string::npos)
      fcp = std::atof(paintJson.c_str() + at + 6);
    std::ostringstream line;
    line.setf(std::ios::fixed);
    line.precision(0);
    auto since = [&](double at) { return at > 0 ? at - launch : -1; };
    line << "metrics launch-to-window-ms=" << since(createdAtMs_)
         << " launch-to-load-ms=" << since(loadedAtMs_)
         << " launch-to-title-ms=" << (titleAtMs_ > 0 ? titleAtMs_ - launch : -1)
         << " launch-to-first-paint-ms=" << (fcp > 0 ? fcp - launch : -1)
         << " host-rss-kb=" << residentKb("self") << " host-pss-kb=" << proportionalKb() << " "
         << webkitDescendantsKb();
    say(line.str());
  }

  static constexpr const char* kPaintScript =
      "const p = performance.getEntriesByName('first-contentful-paint')[0];"
      "return { fcp: p ? performance.timeOrigin + p.startTime : null };";

  std::vector<std::string> steps_;
  int timeout_;
  std::size_t next_ = 0;
  AppHandle* app_ = nullptr;
  bool waitingForEvent_ = false;
  bool timedOut_ = false;
  std::map<std::string, std::string> titles_;
  std::map<std::string, double> titleSeenMs_;
  std::set<std::string> loaded_;
  double titleAtMs_ = 0;
  double createdAtMs_ = 0;
  double loadedAtMs_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  int timeout = 30;
  std::vector<std::string> steps;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--timeout" && i + 1 < argc) {
      timeout = std::atoi(argv[++i]);
    } else {
      steps.push_back(arg);
    }
  }
  Probe probe(steps, timeout);

  auto builder = tavelune::host::makeHostBuilder();
  builder.onWindowEvent([&probe](AppHandle&, const WindowEvent& e) { probe.windowEvent(e); });
  auto hostHandler = builder.runEventHandler;
  builder.onRunEvent([hostHandler, &probe](AppHandle& app, RunEvent event) {
    hostHandler(app, event);
    if (event == RunEvent::Ready) probe.ready(app);
  });
  const int status = tavelune::host::runHost(std::move(builder));
  say("exit status " + std::to_string(status));
  return probe.timedOut() ? 3 : status;
}
