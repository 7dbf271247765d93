// Launching the local relay server beside the host, echoing what it writes, starting it again
// when it dies by itself (a dead relay blanks every screen), killing it at exit.
#pragma once

#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "../shell/application.hpp"

namespace tavelune::host {

inline constexpr const char* kServerExecutable = "tavelunelive-server";
inline constexpr const char* kServerPort = "8080";

// A server that keeps dying (its port taken, a broken data folder) is not started forever.
inline constexpr int kMaxRestartsPerWindow = 3;
inline constexpr std::chrono::seconds kRestartWindow{60};
// Lets a crashed server's port be released, and keeps a crash loop from spinning.
inline constexpr std::chrono::milliseconds kRestartDelay{1000};

/// Restarts granted within a sliding window: at most kMaxRestartsPerWindow per kRestartWindow.
class RestartBudget {
 public:
  using Clock = std::chrono::steady_clock;
  /// True, and the restart counted, when one more fits in the window ending at `now`.
  bool take(Clock::time_point now);

 private:
  std::deque<Clock::time_point> granted_;
};

/// The one piece of state the host declares: the running server child, when there is one.
struct Server {
  std::mutex mutex;
  std::unique_ptr<shell::Child> child;
  bool stopping = false;  // set at exit, so that the kill which follows is never answered
  bool gaveUp = false;    // the budget ran out: reported once, never restarted again
  RestartBudget restarts;
};

/// The seven arguments, in order; folder paths as their bytes (they need not be UTF-8).
std::vector<std::string> serverArguments(const std::filesystem::path& webFolder,
                                         const std::filesystem::path& dataFolder);

/// The bundle's resources folder joined with "web".
shell::Result<std::filesystem::path> webFolderFor(const std::filesystem::path& executableFolder);
/// The per-user application data folder joined with the bundle identifier.
shell::Result<std::filesystem::path> dataFolderFor(const std::string& bundleIdentifier);

/// The set-up hook. Succeeds in every case: a failed step is reported and the app carries on.
shell::Result<void> startLocalServer(shell::AppHandle& app);
/// Consumes one child's events until the stream ends; the child's end, when it was reported.
std::optional<shell::ChildEvent> echoServerEvents(shell::ChildEventStream& events,
                                                  std::FILE* out = stdout, std::FILE* err = stderr);
/// On the main thread, after a server ended without being killed by the host: starts it again
/// after kRestartDelay while the budget allows, else reports once that it is given up.
void serverEndedByItself(shell::AppHandle& app);
/// Kills the server at the exit event; the kill's outcome is ignored.
void stopLocalServer(shell::AppHandle& app);
/// The run-event handler: acts on the exit event only.
void handleRunEvent(shell::AppHandle& app, shell::RunEvent event);

/// "exit code 3, no signal", "no exit code, signal 9 (SIGKILL), killed by the host", …
std::string describeExitStatus(const shell::ChildEvent& terminated);

}  // namespace tavelune::host
