// Launching the local relay server beside the host, echoing what it writes, killing
// it at exit.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "../shell/application.hpp"

namespace tavelune::host {

inline constexpr const char* kServerExecutable = "tavelunelive-server";
inline constexpr const char* kServerPort = "8080";

/// The one piece of state the host declares: the running server child, when there is one.
struct Server {
  std::mutex mutex;
  std::unique_ptr<shell::Child> child;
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
/// Consumes one child's events until the stream ends.
void echoServerEvents(shell::ChildEventStream& events, std::FILE* out = stdout,
                      std::FILE* err = stderr);
/// Kills the server at the exit event; the kill's outcome is ignored.
void stopLocalServer(shell::AppHandle& app);
/// The run-event handler: acts on the exit event only.
void handleRunEvent(shell::AppHandle& app, shell::RunEvent event);

/// "exit code 3, no signal", "no exit code, signal 9 (SIGKILL), killed by the host", …
std::string describeExitStatus(const shell::ChildEvent& terminated);

}  // namespace tavelune::host
