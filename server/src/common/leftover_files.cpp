/*
 * Deletes the entries directly in a folder whose names match a prefix and a suffix, ignoring
 * failed removals; a folder that cannot be opened yields no entries.
 */
#include "common/leftover_files.hpp"

#include <string>

namespace tavelune::common {

namespace fs = std::filesystem;

void remove_leftover_files(const fs::path& folder, std::string_view prefix, std::string_view suffix,
                           std::chrono::seconds untouched_for) {
  const auto written_before = fs::file_time_type::clock::now() - untouched_for;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with(prefix) || !name.ends_with(suffix)) continue;
    std::error_code ignored;
    if (untouched_for.count() > 0) {
      const auto written = fs::last_write_time(entry.path(), ignored);
      // An entry whose time cannot be read is kept. With 3600 s, one written 10 minutes ago stays.
      if (ignored || written > written_before) continue;
    }
    fs::remove(entry.path(), ignored);
  }
}

}  // namespace tavelune::common
