/*
 * Picks the folders the web engine is given. For data first and cache second, the preferred folder
 * is tried; if it fails, a subfolder of one private temporary folder takes its place; if that
 * fails as well, both are dropped and the engine is left without folders. Failures do not stop the
 * caller: they travel as warning lines in the returned struct.
 */
#include "webStorage.hpp"

#include <cstdlib>
#include <optional>
#include <system_error>

#include <unistd.h>

#include "lossyUtf8.hpp"

namespace fs = std::filesystem;

namespace tavelune::shell {
namespace {

// Text that lossyUtf8 hands back unchanged needed no replacement, so it counts as valid.
bool isUtf8(const std::string& bytes) { return lossyUtf8(bytes) == bytes; }

/// Why `folder` cannot hold the engine's files, or nothing when it can (it then exists).
std::optional<std::string> unusable(const fs::path& folder) {
  if (!folder.is_absolute()) return "not an absolute path";
  if (!isUtf8(folder.native())) return "its name is not valid UTF-8";
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return ec.message();
  if (!fs::is_directory(folder, ec)) return "not a folder";
  // Write permission allows new entries, and execute permission is what lets a process reach the
  // files inside a folder.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return "not writable";
  return std::nullopt;
}

/// A new folder only this user can enter, under `root` or else /tmp; empty when none can be made.
fs::path makePrivateFolder(const fs::path& root) {
  for (const fs::path& base : {root, fs::path("/tmp")}) {
    if (base.empty() || !base.is_absolute() || !isUtf8(base.native())) continue;
    // mkdtemp overwrites the six X in place and creates the folder with mode 0700, so it needs a
    // writable string of its own for each base.
    std::string name = (base / "tavelunelive-web-XXXXXX").native();
    if (::mkdtemp(name.data()) != nullptr) return name;
  }
  return {};
}

}  // namespace

WebStorageFolders chooseWebStorage(const Result<fs::path>& preferredData,
                                   const Result<fs::path>& preferredCache,
                                   const fs::path& temporaryRoot) {
  constexpr const char* kLibraryLost =
      "; the control room's library will not be found at the next start";
  WebStorageFolders chosen;
  fs::path privateFolder;  // made once, for both replacements
  bool inMemory = false;
  auto choose = [&](const Result<fs::path>& preferred, const std::string& what, const char* sub,
                    bool holdsLibrary) -> fs::path {
    // `where` stays empty when there is no path to name.
    std::string where, why;
    if (!preferred) {
      why = preferred.error();
    } else if (auto problem = unusable(*preferred)) {
      where = " in " + lossyUtf8(preferred->native());
      why = *problem;
    } else {
      return *preferred;
    }
    if (privateFolder.empty()) privateFolder = makePrivateFolder(temporaryRoot);
    std::error_code ec;
    if (!privateFolder.empty() && fs::create_directory(privateFolder / sub, ec)) {
      chosen.warnings.push_back(what + " cannot live" + where + " (" + lossyUtf8(why) +
                                "): using " + lossyUtf8((privateFolder / sub).native()) +
                                " for this session only" + (holdsLibrary ? kLibraryLost : ""));
      return privateFolder / sub;
    }
    inMemory = true;
    // The lost-library notice is added for the cache too, since one failure here empties both
    // folders.
    chosen.warnings.push_back(what + " cannot live" + where + " (" + lossyUtf8(why) +
                              "), nor in a temporary folder: kept in memory for this session only" +
                              kLibraryLost);
    return {};
  };
  chosen.data = choose(preferredData, "web storage", "data", true);
  chosen.cache = choose(preferredCache, "web cache", "cache", false);
  // The engine takes both folders or neither.
  if (inMemory) {
    chosen.data.clear();
    chosen.cache.clear();
  }
  return chosen;
}

}  // namespace tavelune::shell
