#include "paths.hpp"

#include <cstdlib>
#include <system_error>
#include <vector>

#include <pwd.h>
#include <unistd.h>

#if defined(__APPLE__)
#include <mach-o/dyld.h>
#endif

namespace fs = std::filesystem;

namespace tavelune::shell {
namespace {

std::optional<std::string> env(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::string(value);
}

std::optional<std::string> homeFolder() {
  if (auto home = env("HOME")) return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && *found->pw_dir != '\0') {
    return std::string(found->pw_dir);
  }
  return std::nullopt;
}

}  // namespace

Result<fs::path> executablePath() {
  std::error_code ec;
#if defined(__APPLE__)
  std::uint32_t size = 0;
  _NSGetExecutablePath(nullptr, &size);
  std::string raw(size, '\0');
  if (_NSGetExecutablePath(raw.data(), &size) != 0)
    return fail("cannot find the running executable");
  fs::path exe = fs::canonical(fs::path(raw.c_str()), ec);
#else
  fs::path exe = fs::canonical("/proc/self/exe", ec);
#endif
  if (ec) return fail("cannot find the running executable: " + ec.message());
  return exe;
}

Result<fs::path> resourcesFolderFor(const fs::path& executableFolder) {
  std::error_code ec;
  const fs::path candidate = executableFolder / ".." / "Resources";
  fs::path resources = fs::canonical(candidate, ec);
  if (ec)
    return fail("cannot resolve the resources folder " + candidate.string() + ": " + ec.message());
  return resources;
}

Result<fs::path> userDataFolderFrom(const std::optional<std::string>& xdgDataHome,
                                    const std::optional<std::string>& home) {
#if defined(__APPLE__)
  (void)xdgDataHome;
  if (!home) return fail("cannot resolve the application data folder: no home folder");
  return fs::path(*home) / "Library" / "Application Support";
#else
  // The XDG base-directory rules ignore a relative value.
  if (xdgDataHome && !xdgDataHome->empty() && fs::path(*xdgDataHome).is_absolute()) {
    return fs::path(*xdgDataHome);
  }
  if (!home || home->empty())
    return fail("cannot resolve the application data folder: no home folder");
  return fs::path(*home) / ".local" / "share";
#endif
}

Result<fs::path> userDataFolder() { return userDataFolderFrom(env("XDG_DATA_HOME"), homeFolder()); }

Result<fs::path> userCacheFolder() {
  const auto home = homeFolder();
#if defined(__APPLE__)
  if (!home) return fail("cannot resolve the cache folder: no home folder");
  return fs::path(*home) / "Library" / "Caches";
#else
  if (auto xdg = env("XDG_CACHE_HOME"); xdg && fs::path(*xdg).is_absolute()) return fs::path(*xdg);
  if (!home) return fail("cannot resolve the cache folder: no home folder");
  return fs::path(*home) / ".cache";
#endif
}

}  // namespace tavelune::shell
