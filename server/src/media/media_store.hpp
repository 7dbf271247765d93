// The media folder under --data: uploads are written to a temporary file and renamed into place
// only once complete, checked and on disk, under a name the server makes (never the client's), so
// a broken upload leaves nothing behind and files outlast restarts and power cuts.
#pragma once

#include "media/media_inspection.hpp"
#include "media/media_types.hpp"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace tavelune::media {

namespace fs = std::filesystem;

// The extension stored files of an accepted content type get; nothing for any other.
std::optional<std::string_view> extension_for_content_type(std::string_view content_type);

// Whether `name` is one the server could have made: 32 lower-case hex digits and a known extension.
bool is_stored_name(std::string_view name);

// What came of committing an upload.
struct Committed {
  std::error_code error;  // the file could not be checked, flushed or moved into place
  Inspection inspection;  // refused for what it holds when its fault is not none
  bool stored() const { return !error && inspection.fault == MediaFault::none; }
};

class MediaStore {
 public:
  struct Upload {
    std::string name;    // final file name, e.g. "3f2a...c1.mp4"
    fs::path temp_path;  // where the body is written while it arrives
    MediaFamily family = MediaFamily::png;
  };

  // Creates <data>/media if needed and checks that a file can be written there. Nothing when the
  // folder cannot be created; a store that is not writable() when files cannot be written in it
  // (its files are still served). `problem` says what is wrong in either case.
  static std::optional<MediaStore> open(const fs::path& data_dir, std::string& problem);
  // Removes the temporary files a crash left in <data>/media. With no `untouched_for`, only while
  // no upload runs there (at start): another upload's file in progress looks just the same.
  static void remove_leftovers(const fs::path& data_dir,
                               std::chrono::seconds untouched_for = std::chrono::seconds{0});

  bool writable() const { return writable_; }

  Upload begin(const MediaType& type) const;
  // Checks the complete upload's bytes against its type, flushes it to disk and moves it into
  // place (the folder flushed too); a refused or failed upload is removed.
  Committed commit(const Upload& upload) const;
  void abandon(const Upload& upload) const;
  // Deletes a stored file; false when there is none of that name.
  bool remove(std::string_view name, std::error_code& ec) const;

  // The stored file for a "/media/<name>" request, or nothing.
  std::optional<fs::path> find(std::string_view name) const;

  const fs::path& folder() const { return folder_; }

 private:
  MediaStore(fs::path folder, bool writable) : folder_(std::move(folder)), writable_(writable) {}
  fs::path folder_;  // canonical
  bool writable_ = true;
};

}  // namespace tavelune::media
