// Request paths against a small web folder: whatever the path, a file that is served lies inside
// the folder, and a path that passes the check has no way out in it.
#include "common/path_safety.hpp"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {
const fs::path& web_root() {
  static const fs::path root = [] {
    std::string pattern = (fs::temp_directory_path() / "tavelune-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    const fs::path dir = fs::canonical(pattern);
    fs::create_directories(dir / "web" / "assets");
    std::ofstream(dir / "web" / "index.html") << "index";
    std::ofstream(dir / "web" / "assets" / "app.js") << "app";
    std::ofstream(dir / "secret.txt") << "secret";
    fs::create_symlink(dir / "secret.txt", dir / "web" / "leak.txt");
    return dir / "web";
  }();
  return root;
}

bool inside(const fs::path& root, const fs::path& file) {
  const auto rel = file.lexically_relative(root);
  return !rel.empty() && *rel.begin() != "..";
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path(reinterpret_cast<const char*>(data), size);
  if (const auto decoded = tavelune::common::decode_url_path(path)) {
    if (tavelune::common::check_decoded_path(*decoded) == tavelune::common::PathVerdict::ok) {
      if (decoded->find('\0') != std::string::npos || decoded->find('\\') != std::string::npos ||
          decoded->find("/../") != std::string::npos || decoded->ends_with("/.."))
        __builtin_trap();
    }
  }
  const auto resolved = tavelune::common::resolve_under(web_root(), path);
  if (resolved.verdict == tavelune::common::PathVerdict::ok && !inside(web_root(), resolved.file))
    __builtin_trap();
  return 0;
}
