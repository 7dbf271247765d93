#include "localServer.hpp"

#include <csignal>
#include <string_view>
#include <system_error>

#include "../shell/lossyUtf8.hpp"
#include "../shell/paths.hpp"
#include "hostConfig.hpp"

namespace fs = std::filesystem;

namespace tavelune::host {
namespace {

/// One line and its line feed, written while the stream's lock is held.
void writeLine(std::FILE* stream, std::string_view text) {
  flockfile(stream);
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fputc('\n', stream);
  std::fflush(stream);
  funlockfile(stream);
}

void reportLaunchFailure(const std::string& why) {
  // The reason may quote a folder's bytes: text for the console, lossily.
  writeLine(stderr,
            std::string(kLogPrefix) + "local server failed to start: " + shell::lossyUtf8(why));
}

std::string signalName(int sig) {
  switch (sig) {
    case SIGHUP:
      return "SIGHUP";
    case SIGINT:
      return "SIGINT";
    case SIGQUIT:
      return "SIGQUIT";
    case SIGILL:
      return "SIGILL";
    case SIGTRAP:
      return "SIGTRAP";
    case SIGABRT:
      return "SIGABRT";
    case SIGBUS:
      return "SIGBUS";
    case SIGFPE:
      return "SIGFPE";
    case SIGKILL:
      return "SIGKILL";
    case SIGUSR1:
      return "SIGUSR1";
    case SIGSEGV:
      return "SIGSEGV";
    case SIGUSR2:
      return "SIGUSR2";
    case SIGPIPE:
      return "SIGPIPE";
    case SIGALRM:
      return "SIGALRM";
    case SIGTERM:
      return "SIGTERM";
    default:
      return "";
  }
}

}  // namespace

std::vector<std::string> serverArguments(const fs::path& webFolder, const fs::path& dataFolder) {
  // The folders' own bytes: a name that is not UTF-8 still names the folder for the server.
  return {"--port", kServerPort,         "--static",          webFolder.native(),
          "--data", dataFolder.native(), "--exit-with-parent"};
}

shell::Result<fs::path> webFolderFor(const fs::path& executableFolder) {
  if (executableFolder.empty())
    return shell::fail("cannot find the folder of the running executable");
  auto resources = shell::resourcesFolderFor(executableFolder);
  if (!resources) return shell::fail(resources.error());
  return *resources / "web";
}

shell::Result<fs::path> dataFolderFor(const std::string& bundleIdentifier) {
  auto base = shell::userDataFolder();
  if (!base) return shell::fail(base.error());
  return *base / bundleIdentifier;
}

namespace {

/// Every step of a launch, at start-up and at each restart; the first failure's text.
shell::Result<void> launchServer(shell::AppHandle& app) {
  // 1. The web folder.
  auto web = webFolderFor(app.executableFolder());
  if (!web) return shell::fail(web.error());
  // 2. The data folder.
  auto data = dataFolderFor(app.config().identity.identifier);
  if (!data) return shell::fail(data.error());
  // 3. Created with its parents before the executable is looked for.
  std::error_code ec;
  fs::create_directories(*data, ec);
  if (ec) return shell::fail("cannot create " + data->string() + ": " + ec.message());
  // 4. The arguments.
  const auto args = serverArguments(*web, *data);
  // 5. The executable beside the host's.
  shell::Launcher* launcher = app.launcher();
  auto server = app.state<Server>();
  if (launcher == nullptr || !server) {
    return shell::fail("the child-process launcher is not registered");
  }
  auto program = launcher->sidecar(kServerExecutable);
  if (!program) return shell::fail(program.error());
  // 6. Spawned with piped standard streams.
  auto spawned = launcher->spawn(*program, args);
  if (!spawned) return shell::fail(spawned.error());
  // 7. The handle kept (a restart replaces the handle of the child that ended).
  {
    std::lock_guard lock(server->mutex);
    server->child = std::move(spawned->child);
  }
  // 8. The echo task, not waited for; an end the host did not cause goes to the main thread.
  app.runtime().spawn([&app, events = spawned->events] {
    const auto end = echoServerEvents(*events);
    if (end && !end->killedOnRequest) app.dispatch([&app] { serverEndedByItself(app); });
  });
  return {};
}

}  // namespace

bool RestartBudget::take(Clock::time_point now) {
  while (!granted_.empty() && now - granted_.front() >= kRestartWindow) granted_.pop_front();
  if (granted_.size() >= static_cast<std::size_t>(kMaxRestartsPerWindow)) return false;
  granted_.push_back(now);
  return true;
}

shell::Result<void> startLocalServer(shell::AppHandle& app) {
  // A failure is reported once and still counts as success: the app runs without a server.
  if (auto launched = launchServer(app); !launched) reportLaunchFailure(launched.error());
  return {};
}

void serverEndedByItself(shell::AppHandle& app) {
  auto server = app.state<Server>();
  if (!server) return;
  {
    std::lock_guard lock(server->mutex);
    if (server->stopping || server->gaveUp) return;
    if (!server->restarts.take(RestartBudget::Clock::now())) {
      server->gaveUp = true;
      writeLine(stderr, std::string(kLogPrefix) + "the server stopped " +
                            std::to_string(kMaxRestartsPerWindow + 1) + " times within " +
                            std::to_string(kRestartWindow.count()) +
                            " s; it is not restarted again");
      return;
    }
  }
  writeLine(stderr, std::string(kLogPrefix) + "restarting the server in " +
                        std::to_string(kRestartDelay.count()) + " ms");
  app.dispatchAfter(kRestartDelay, [&app, server] {
    {
      std::lock_guard lock(server->mutex);
      if (server->stopping) return;
    }
    // Both run on the main thread: the exit cannot come between the check and the launch.
    if (auto launched = launchServer(app); !launched) reportLaunchFailure(launched.error());
  });
}

std::optional<shell::ChildEvent> echoServerEvents(shell::ChildEventStream& events, std::FILE* out,
                                                  std::FILE* err) {
  std::optional<shell::ChildEvent> end;
  while (auto event = events.next()) {
    switch (event->kind) {
      case shell::ChildEvent::Kind::Stdout:
        writeLine(out, shell::lossyUtf8(event->text));
        break;
      case shell::ChildEvent::Kind::Stderr:
        writeLine(err, shell::lossyUtf8(event->text));
        break;
      case shell::ChildEvent::Kind::Error:
        break;
      case shell::ChildEvent::Kind::Terminated:
        writeLine(err, std::string(kLogPrefix) + "server stopped: " + describeExitStatus(*event));
        end = std::move(*event);
        break;
    }
  }
  return end;
}

void stopLocalServer(shell::AppHandle& app) {
  auto server = app.state<Server>();
  if (!server) return;
  std::lock_guard lock(server->mutex);
  server->stopping = true;
  std::unique_ptr<shell::Child> child = std::move(server->child);
  if (child) child->kill();
}

void handleRunEvent(shell::AppHandle& app, shell::RunEvent event) {
  if (event == shell::RunEvent::Exit) stopLocalServer(app);
}

std::string describeExitStatus(const shell::ChildEvent& terminated) {
  std::string text =
      terminated.exitCode ? "exit code " + std::to_string(*terminated.exitCode) : "no exit code";
  if (terminated.signal) {
    text += ", signal " + std::to_string(*terminated.signal);
    if (auto name = signalName(*terminated.signal); !name.empty()) text += " (" + name + ")";
  } else {
    text += ", no signal";
  }
  if (terminated.killedOnRequest) text += ", killed by the host";
  return text;
}

}  // namespace tavelune::host
