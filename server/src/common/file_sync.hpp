// Making a stored file durable before it is acknowledged: its bytes, then the folder entry that a
// rename created (a rename is only durable once its folder is).
#pragma once

#include <filesystem>
#include <system_error>

namespace tavelune::common {

std::error_code sync_file(const std::filesystem::path& file);
std::error_code sync_folder(const std::filesystem::path& folder);

}  // namespace tavelune::common
