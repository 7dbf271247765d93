/*
 * Opens a file or folder by path, calls fsync on it and returns the failure as an error code, or
 * an empty one on success.
 */
#include "common/file_sync.hpp"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace tavelune::common {

namespace {

std::error_code sync_path(const std::filesystem::path& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return {errno, std::generic_category()};
  std::error_code ec;
  // errno is copied before close, which may overwrite it.
  if (::fsync(fd) != 0) ec = {errno, std::generic_category()};
  ::close(fd);
  return ec;
}

}  // namespace

std::error_code sync_file(const std::filesystem::path& file) { return sync_path(file, O_RDONLY); }

std::error_code sync_folder(const std::filesystem::path& folder) {
  return sync_path(folder, O_RDONLY | O_DIRECTORY);
}

}  // namespace tavelune::common
