// Where the web engine keeps its storage (IndexedDB, local storage) and its caches. The library of
// the control room lives in that storage, so a place that cannot work must not be handed to the
// engine: WebKitGTK reads paths as UTF-8 text and falls back to a folder relative to the current
// one, and its sandbox aborts the host when a folder it must mount is missing.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "result.hpp"

namespace tavelune::shell {

struct WebStorageFolders {
  // Both empty when no folder could be made: the engine then keeps everything in memory.
  std::filesystem::path data;
  std::filesystem::path cache;
  std::vector<std::string> warnings;  // one line each, already UTF-8, for the console
};

/// The preferred folders when they are absolute, UTF-8, can be created and written to; each one
/// that cannot is replaced by a folder of a new private directory made under `temporaryRoot`
/// (or /tmp, when that root cannot be used either), with one warning line per replacement.
WebStorageFolders chooseWebStorage(const Result<std::filesystem::path>& preferredData,
                                   const Result<std::filesystem::path>& preferredCache,
                                   const std::filesystem::path& temporaryRoot);

}  // namespace tavelune::shell
