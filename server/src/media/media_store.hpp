// The media folder under --data: uploads are written to a temporary file and renamed into place
// only once complete, under a name the server makes (never the client's), so a broken upload
// leaves nothing behind and files outlast restarts.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace tavelune::media {

namespace fs = std::filesystem;

// The seven accepted content types and the extension stored files get; nothing for any other.
// Parameters (";codecs=...") and case are ignored.
std::optional<std::string_view> extension_for_content_type(std::string_view content_type);

// Whether `name` is one the server could have made: 32 lower-case hex digits and a known extension.
bool is_stored_name(std::string_view name);

class MediaStore {
 public:
  struct Upload {
    std::string name;    // final file name, e.g. "3f2a...c1.mp4"
    fs::path temp_path;  // where the body is written while it arrives
  };

  // Creates <data>/media if needed, checks that a file can be written there and removes temporary
  // files a crash left behind. Nothing when the folder cannot be created; a store that is not
  // writable() when files cannot be written in it (its files are still served). `problem` says
  // what is wrong in either case.
  static std::optional<MediaStore> open(const fs::path& data_dir, std::string& problem);

  bool writable() const { return writable_; }

  Upload begin(std::string_view extension) const;
  // Moves a complete upload into place.
  std::error_code commit(const Upload& upload) const;
  void abandon(const Upload& upload) const;

  // The stored file for a "/media/<name>" request, or nothing.
  std::optional<fs::path> find(std::string_view name) const;

  const fs::path& folder() const { return folder_; }

 private:
  MediaStore(fs::path folder, bool writable) : folder_(std::move(folder)), writable_(writable) {}
  fs::path folder_;  // canonical
  bool writable_ = true;
};

}  // namespace tavelune::media
