#include "media/media_store.hpp"

#include "common/random_hex.hpp"
#include "http/path_safety.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace tavelune::media {

namespace {

constexpr std::string_view kTempPrefix = ".upload-";
constexpr std::string_view kTempSuffix = ".part";
constexpr std::size_t kNameHexDigits = 32;

constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kAccepted{{
    {"image/png", ".png"},
    {"image/jpeg", ".jpg"},
    {"image/webp", ".webp"},
    {"image/gif", ".gif"},
    {"video/mp4", ".mp4"},
    {"video/webm", ".webm"},
    {"video/quicktime", ".mov"},
}};

}  // namespace

std::optional<std::string_view> extension_for_content_type(std::string_view content_type) {
  const auto semicolon = content_type.find(';');
  if (semicolon != std::string_view::npos) content_type = content_type.substr(0, semicolon);
  while (!content_type.empty() && content_type.back() == ' ') content_type.remove_suffix(1);
  while (!content_type.empty() && content_type.front() == ' ') content_type.remove_prefix(1);
  std::string lowered(content_type);
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const auto& [type, extension] : kAccepted)
    if (type == lowered) return extension;
  return std::nullopt;
}

bool is_stored_name(std::string_view name) {
  if (name.size() <= kNameHexDigits) return false;
  for (std::size_t i = 0; i < kNameHexDigits; ++i) {
    const char c = name[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  const auto extension = name.substr(kNameHexDigits);
  return std::any_of(kAccepted.begin(), kAccepted.end(),
                     [&](const auto& entry) { return entry.second == extension; });
}

std::optional<MediaStore> MediaStore::open(const fs::path& data_dir, std::string& problem) {
  std::error_code ec;
  const fs::path folder = data_dir / "media";
  fs::create_directories(folder, ec);
  if (ec) {
    problem = "cannot create the media folder " + folder.string() + ": " + ec.message();
    return std::nullopt;
  }
  const fs::path canonical = fs::canonical(folder, ec);
  if (ec) {
    problem = "cannot open the media folder " + folder.string() + ": " + ec.message();
    return std::nullopt;
  }
  // Found now rather than by the first upload, during a service.
  const fs::path probe =
      canonical / (std::string(kTempPrefix) + common::random_hex(16) + std::string(kTempSuffix));
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    problem = "the media folder " + canonical.string() +
              " cannot be written: " + std::generic_category().message(errno);
    return MediaStore(canonical, false);
  }
  ::close(fd);
  fs::remove(probe, ec);
  for (const auto& entry : fs::directory_iterator(canonical, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(kTempPrefix) && name.ends_with(kTempSuffix)) {
      std::error_code ignored;
      fs::remove(entry.path(), ignored);
    }
  }
  return MediaStore(canonical, true);
}

MediaStore::Upload MediaStore::begin(std::string_view extension) const {
  const std::string id = common::random_hex(kNameHexDigits);
  Upload upload;
  upload.name = id + std::string(extension);
  upload.temp_path = folder_ / (std::string(kTempPrefix) + common::random_hex(16) + "-" + id +
                                std::string(kTempSuffix));
  return upload;
}

std::error_code MediaStore::commit(const Upload& upload) const {
  std::error_code ec;
  fs::rename(upload.temp_path, folder_ / upload.name, ec);
  if (ec) abandon(upload);
  return ec;
}

void MediaStore::abandon(const Upload& upload) const {
  std::error_code ignored;
  fs::remove(upload.temp_path, ignored);
}

std::optional<fs::path> MediaStore::find(std::string_view name) const {
  if (!is_stored_name(name)) return std::nullopt;
  const auto resolved = http::resolve_under(folder_, "/" + std::string(name));
  if (resolved.verdict != http::PathVerdict::ok) return std::nullopt;
  return resolved.file;
}

}  // namespace tavelune::media
