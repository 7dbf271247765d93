/*
 * Keeps uploaded media in one folder, where a file's name tells its state: ".upload-...part" is
 * still arriving, 32 hex digits plus an extension is stored. begin() only picks names; once the
 * body is in temp_path, an upload ends in commit(), which inspects, flushes and renames it, or in
 * abandon(). Lookup and deletion both go through find(), so a name is checked for its shape before
 * it becomes a path.
 */
#include "media/media_store.hpp"

#include "common/file_sync.hpp"
#include "common/leftover_files.hpp"
#include "common/path_safety.hpp"
#include "common/random_hex.hpp"

#include <algorithm>
#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace tavelune::media {

namespace {

constexpr std::string_view kFolder = "media";
constexpr std::string_view kTempPrefix = ".upload-";
constexpr std::string_view kTempSuffix = ".part";
constexpr std::size_t kNameHexDigits = 32;

}  // namespace

std::optional<std::string_view> extension_for_content_type(std::string_view content_type) {
  const auto* type = media_type_for(content_type);
  if (!type) return std::nullopt;
  return type->extension;
}

bool is_stored_name(std::string_view name) {
  // At least 33 characters from here on: the loop stays in range and something is left to look up
  // as an extension.
  if (name.size() <= kNameHexDigits) return false;
  for (std::size_t i = 0; i < kNameHexDigits; ++i) {
    const char c = name[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return media_type_for_extension(name.substr(kNameHexDigits)) != nullptr;
}

std::optional<MediaStore> MediaStore::open(const fs::path& data_dir, std::string& problem) {
  std::error_code ec;
  const fs::path folder = data_dir / kFolder;
  fs::create_directories(folder, ec);
  if (ec) {
    problem = "cannot create the media folder " + folder.string() + ": " + ec.message();
    return std::nullopt;
  }
  // Comes after create_directories() because canonical() fails on a path that does not exist.
  const fs::path canonical = fs::canonical(folder, ec);
  if (ec) {
    problem = "cannot open the media folder " + folder.string() + ": " + ec.message();
    return std::nullopt;
  }
  // Found now rather than by the first upload, during a service.
  const fs::path probe =
      canonical / (std::string(kTempPrefix) + common::random_hex(16) + std::string(kTempSuffix));
  // O_EXCL refuses a name already taken instead of opening that file. The probe is named like an
  // upload, so one left by a crash goes with remove_leftovers().
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    problem = "the media folder " + canonical.string() +
              " cannot be written: " + std::generic_category().message(errno);
    return MediaStore(canonical, false);
  }
  ::close(fd);
  fs::remove(probe, ec);
  return MediaStore(canonical, true);
}

void MediaStore::remove_leftovers(const fs::path& data_dir, std::chrono::seconds untouched_for) {
  common::remove_leftover_files(data_dir / kFolder, kTempPrefix, kTempSuffix, untouched_for);
}

MediaStore::Upload MediaStore::begin(const MediaType& type) const {
  const std::string id = common::random_hex(kNameHexDigits);
  Upload upload;
  upload.name = id + std::string(type.extension);
  // In the same folder as the final name, so the rename in commit() stays on one filesystem and
  // shows either no file or the whole one.
  upload.temp_path = folder_ / (std::string(kTempPrefix) + common::random_hex(16) + "-" + id +
                                std::string(kTempSuffix));
  upload.family = type.family;
  return upload;
}

Committed MediaStore::commit(const Upload& upload) const {
  Committed done;
  done.inspection = inspect_media_file(upload.family, upload.temp_path);
  if (done.inspection.fault == MediaFault::none) {
    // Flushed before the rename: the other way round, a power cut could leave the final name on a
    // file whose bytes never reached the disk.
    done.error = common::sync_file(upload.temp_path);
    if (!done.error) fs::rename(upload.temp_path, folder_ / upload.name, done.error);
    // Acknowledged only once the name survives a power cut too.
    if (!done.error) done.error = common::sync_folder(folder_);
    if (!done.error) return done;
  }
  abandon(upload);
  // When the folder flush is what failed, the rename has already happened: abandon() finds no
  // temporary file, and the upload has to be removed under its final name.
  if (done.error) {
    std::error_code ignored;
    fs::remove(folder_ / upload.name, ignored);
  }
  return done;
}

void MediaStore::abandon(const Upload& upload) const {
  std::error_code ignored;
  fs::remove(upload.temp_path, ignored);
}

bool MediaStore::remove(std::string_view name, std::error_code& ec) const {
  ec.clear();
  const auto file = find(name);
  if (!file) return false;
  const bool removed = fs::remove(*file, ec);
  // Makes the deletion outlast a power cut; `ec` tells of the removal only, not of this flush.
  if (removed) common::sync_folder(folder_);
  return removed;
}

std::optional<fs::path> MediaStore::find(std::string_view name) const {
  if (!is_stored_name(name)) return std::nullopt;
  const auto resolved = common::resolve_under(folder_, "/" + std::string(name));
  if (resolved.verdict != common::PathVerdict::ok) return std::nullopt;
  return resolved.file;
}

}  // namespace tavelune::media
