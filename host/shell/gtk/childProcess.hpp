// The child-process launcher on GIO: GSubprocess with three pipes, one reader thread per output
// pipe, g_subprocess_wait_async for the end.
#pragma once

#include <filesystem>

#include "../process.hpp"

namespace tavelune::shell::gtk {

class GioLauncher final : public Launcher {
 public:
  static constexpr std::size_t kMaxLineBytes = 64 * 1024;  // a longer line is cut into pieces

  explicit GioLauncher(std::filesystem::path executableFolder)
      : folder_(std::move(executableFolder)) {}

  Result<std::filesystem::path> sidecar(const std::string& name) override;
  Result<Spawned> spawn(const std::filesystem::path& program,
                        const std::vector<std::string>& args) override;

 private:
  std::filesystem::path folder_;
};

}  // namespace tavelune::shell::gtk
