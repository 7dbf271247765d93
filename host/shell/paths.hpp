// Where the running program, its bundle's resources and the user's data live.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "result.hpp"

namespace tavelune::shell {

/// The running executable, absolute and canonical.
Result<std::filesystem::path> executablePath();

/// The bundle's resources folder: "../Resources" from the executable's folder, made absolute
/// and canonical (it must exist).
Result<std::filesystem::path> resourcesFolderFor(const std::filesystem::path& executableFolder);

/// The per-user application data folder, from the variables that locate it.
/// Linux: $XDG_DATA_HOME when it is an absolute path, else $HOME/.local/share.
/// macOS: $HOME/Library/Application Support.
Result<std::filesystem::path> userDataFolderFrom(const std::optional<std::string>& xdgDataHome,
                                                 const std::optional<std::string>& home);

/// The same, from this process's environment (falling back on the password database for the
/// home folder).
Result<std::filesystem::path> userDataFolder();

/// The per-user cache folder (Linux: $XDG_CACHE_HOME or $HOME/.cache;
/// macOS: $HOME/Library/Caches).
Result<std::filesystem::path> userCacheFolder();

}  // namespace tavelune::shell
