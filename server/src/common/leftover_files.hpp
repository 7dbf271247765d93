#pragma once

#include <chrono>
#include <filesystem>
#include <string_view>

namespace tavelune::common {

// Removes the temporary files (`prefix`…`suffix`) that an interrupted write left in `folder`,
// keeping those written to within `untouched_for`: where another process shares the folder, its
// uploads in progress look just the same but are being written to.
void remove_leftover_files(const std::filesystem::path& folder, std::string_view prefix,
                           std::string_view suffix,
                           std::chrono::seconds untouched_for = std::chrono::seconds{0});

}  // namespace tavelune::common
