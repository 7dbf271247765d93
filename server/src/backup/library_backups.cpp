/*
 * Stores library snapshots as files in one folder, which is itself the only index: listing, lookup
 * and totals read it afresh. An upload takes an id and a temporary path from begin(), is written
 * there by the caller, and ends in commit() or abandon(). commit() checks the content with a
 * streaming JSON parser, syncs the file, renames it to its final name and deletes the oldest
 * snapshots beyond the limit. The mutex guards the last time handed out and the rename with its
 * pruning; list() takes no lock, so commit() can call it while holding the mutex.
 */
#include "backup/library_backups.hpp"

#include "common/file_sync.hpp"
#include "common/leftover_files.hpp"
#include "common/random_hex.hpp"

#include <boost/json/basic_parser_impl.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <fstream>

namespace tavelune::backup {

namespace {

namespace json = boost::json;

// An unfinished upload ends in ".part", not ".json", so list() passes over it.
constexpr std::string_view kTempPrefix = ".incoming-";
constexpr std::string_view kTempSuffix = ".part";
constexpr std::string_view kExtension = ".json";
// A fixed width makes the order of the names the order of the times; 13 digits of milliseconds
// last until the year 2286.
constexpr std::size_t kMillisDigits = 13;
constexpr std::size_t kSuffixHexDigits = 8;
constexpr std::size_t kReadChunkBytes = 64 * 1024;
// Library records nest a few levels (items, slides, text, lines); far below this.
constexpr std::size_t kMaxJsonDepth = 64;

bool all_of_class(std::string_view text, bool (*accept)(char)) {
  return !text.empty() && std::all_of(text.begin(), text.end(), accept);
}
bool is_digit(char c) { return c >= '0' && c <= '9'; }
// Lower case only: an id with "A" in it is refused.
bool is_hex(char c) { return is_digit(c) || (c >= 'a' && c <= 'f'); }

// Checks the shape while the parser streams: one top-level object whose "format" member is the
// library backup's. Every other value is only checked for being JSON.
struct FormatCheck {
  // The parser requires these four limits of its handler; the largest size_t leaves lengths
  // unrestricted.
  static constexpr std::size_t max_object_size = std::size_t(-1);
  static constexpr std::size_t max_array_size = std::size_t(-1);
  static constexpr std::size_t max_key_size = std::size_t(-1);
  static constexpr std::size_t max_string_size = std::size_t(-1);

  // Containers open right now; 1 means directly inside the root object, the only level where keys
  // and strings are recorded.
  std::size_t depth = 0;
  bool root_is_object = false;
  bool format_matches = false;
  std::string key;    // the current top-level key
  std::string value;  // the current top-level string, kept short

  // Setting the error and returning false stops the parser, so a root array is refused at its
  // first bracket.
  bool open(json::error_code& ec, bool object) {
    if (depth == 0 && !object) {
      ec = json::error::syntax;  // the root must be an object
      return false;
    }
    if (depth == 0) root_is_object = true;
    ++depth;
    return true;
  }
  bool scalar(json::error_code& ec) {
    if (depth == 0) ec = json::error::syntax;
    return depth != 0;
  }

  bool on_document_begin(json::error_code&) { return true; }
  bool on_document_end(json::error_code&) { return true; }
  bool on_array_begin(json::error_code& ec) { return open(ec, false); }
  // The depth drops first, so that a nested container ending inside the root clears the key it
  // belonged to. A "format" deeper down, as in {"a":{"format":"x"}}, sits at depth 2 and is never
  // looked at.
  bool close() {
    --depth;
    return end_member();
  }
  bool on_array_end(std::size_t, json::error_code&) { return close(); }
  bool on_object_begin(json::error_code& ec) { return open(ec, true); }
  bool on_object_end(std::size_t, json::error_code&) { return close(); }
  bool on_key_part(json::string_view s, std::size_t, json::error_code&) {
    // Long keys arrive in parts. Parts are dropped once 64 characters are held, which bounds the
    // memory; a key cut short this way is too long to pass for "format".
    if (depth == 1 && key.size() < 64) key.append(s.data(), s.size());
    return true;
  }
  bool on_key(json::string_view s, std::size_t n, json::error_code& ec) {
    on_key_part(s, n, ec);
    return true;
  }
  bool on_string_part(json::string_view s, std::size_t, json::error_code&) {
    if (depth == 1 && value.size() < 64) value.append(s.data(), s.size());
    return true;
  }
  bool on_string(json::string_view s, std::size_t n, json::error_code& ec) {
    if (!scalar(ec)) return false;
    on_string_part(s, n, ec);
    // Assigned rather than accumulated: of several strings under "format", the last one decides.
    if (depth == 1 && key == "format") format_matches = value == kLibraryBackupFormat;
    return end_member();
  }
  bool end_member() {
    // Parts are appended, so both must be empty before the next member begins.
    if (depth == 1) key.clear(), value.clear();
    return true;
  }
  bool on_number_part(json::string_view, json::error_code&) { return true; }
  bool on_int64(std::int64_t, json::string_view, json::error_code& ec) { return number(ec); }
  bool on_uint64(std::uint64_t, json::string_view, json::error_code& ec) { return number(ec); }
  bool on_double(double, json::string_view, json::error_code& ec) { return number(ec); }
  bool on_bool(bool, json::error_code& ec) { return number(ec); }
  bool on_null(json::error_code& ec) { return number(ec); }
  // A number, boolean or null under "format" is valid JSON but never sets format_matches.
  bool number(json::error_code& ec) { return scalar(ec) && end_member(); }
  bool on_comment_part(json::string_view, json::error_code&) { return true; }
  bool on_comment(json::string_view, json::error_code&) { return true; }
};

}  // namespace

// 13 digits, a dash and 8 hex digits, 22 characters in all, as in "1700000000000-0a1b2c3d".
// Neither a slash nor a dot passes, so a file name built from an accepted id stays directly in the
// folder.
bool is_backup_id(std::string_view id) {
  if (id.size() != kMillisDigits + 1 + kSuffixHexDigits || id[kMillisDigits] != '-') return false;
  return all_of_class(id.substr(0, kMillisDigits), is_digit) &&
         all_of_class(id.substr(kMillisDigits + 1), is_hex);
}

bool is_library_backup_file(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  json::parse_options options;
  options.max_depth = kMaxJsonDepth;
  json::basic_parser<FormatCheck> parser(options);
  std::array<char, kReadChunkBytes> chunk{};
  json::error_code ec;
  bool ended = false;  // the document is complete: only whitespace may follow
  const auto blank = [](std::string_view rest) {
    return rest.find_first_not_of(" \t\r\n") == std::string_view::npos;
  };
  while (in) {
    in.read(chunk.data(), chunk.size());
    // The last read usually comes up short and puts the stream in a failed state, yet its bytes
    // still count; the loop ends after them.
    const auto got = static_cast<std::size_t>(in.gcount());
    if (got == 0) break;
    std::string_view rest(chunk.data(), got);
    if (!ended) {
      const auto used = parser.write_some(true, rest.data(), rest.size(), ec);
      if (ec) return false;
      // What the parser did not consume follows the end of the document and must be blank. Later
      // chunks skip the parser and get only that check.
      rest.remove_prefix(used);
      ended = parser.done();
    }
    if (!blank(rest)) return false;
  }
  // Tells the parser that no more input comes, which makes an empty or truncated file an error.
  if (!ended) parser.write_some(false, nullptr, 0, ec);
  if (ec || !parser.done()) return false;
  return parser.handler().root_is_object && parser.handler().format_matches;
}

std::shared_ptr<LibraryBackups> LibraryBackups::open(const fs::path& folder, std::string& error) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    error = "cannot create the backup folder " + folder.string() + ": " + ec.message();
    return nullptr;
  }
  // Needs the folder to exist, hence after its creation. The absolute result stays valid if the
  // working directory changes.
  const fs::path canonical = fs::canonical(folder, ec);
  if (ec) {
    error = "cannot open the backup folder " + folder.string() + ": " + ec.message();
    return nullptr;
  }
  return std::make_shared<LibraryBackups>(canonical);
}

void LibraryBackups::remove_leftovers(const fs::path& folder, std::chrono::seconds untouched_for) {
  common::remove_leftover_files(folder, kTempPrefix, kTempSuffix, untouched_for);
}

// Only reserves a name; the caller creates and writes the file.
LibraryBackups::Incoming LibraryBackups::begin() const {
  const std::int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
  std::int64_t ms = 0;
  {
    const std::scoped_lock lock(mutex_);
    // Strictly increasing even within one millisecond or when the clock steps back: with a last
    // value of 1000 and a clock at 1000 or 990, the next is 1001.
    ms = last_ms_ = std::max(now, last_ms_ + 1);
  }
  std::string millis = std::to_string(ms);
  if (millis.size() < kMillisDigits) millis.insert(0, kMillisDigits - millis.size(), '0');
  Incoming incoming;
  incoming.id = millis + "-" + common::random_hex(kSuffixHexDigits);
  incoming.temp_path =
      folder_ / (std::string(kTempPrefix) + incoming.id + std::string(kTempSuffix));
  return incoming;
}

// The caller must have finished writing the temporary file. Each refusal deletes it, so a failed
// upload leaves no file to clean up.
std::variant<LibraryBackupEntry, RefusedBackup> LibraryBackups::commit(const Incoming& incoming) {
  if (!is_library_backup_file(incoming.temp_path)) {
    abandon(incoming);
    return RefusedBackup::not_a_library_backup;
  }
  // Before the rename, so that a crash cannot leave a final name on a file whose content never
  // reached the disk.
  if (common::sync_file(incoming.temp_path)) {
    abandon(incoming);
    return RefusedBackup::storage_failed;
  }
  std::error_code ec;
  const auto bytes = fs::file_size(incoming.temp_path, ec);
  if (ec) {
    abandon(incoming);
    return RefusedBackup::storage_failed;
  }
  // Held through the pruning, so that two commits do not rename and delete at the same time.
  const std::scoped_lock lock(mutex_);
  fs::rename(incoming.temp_path, folder_ / (incoming.id + std::string(kExtension)), ec);
  if (ec) {
    abandon(incoming);
    return RefusedBackup::storage_failed;
  }
  common::sync_folder(folder_);
  const auto kept = list();
  // The list is newest first, so the entries from the limit onwards are the oldest: with a limit
  // of 10 and 12 files, indexes 10 and 11 go.
  for (std::size_t i = kKeptLibraryBackups; i < kept.size(); ++i) {
    std::error_code ignored;
    fs::remove(folder_ / (kept[i].id + std::string(kExtension)), ignored);
  }
  return LibraryBackupEntry{incoming.id, std::stoll(incoming.id.substr(0, kMillisDigits)), bytes};
}

void LibraryBackups::abandon(const Incoming& incoming) const {
  std::error_code ignored;
  fs::remove(incoming.temp_path, ignored);
}

std::vector<LibraryBackupEntry> LibraryBackups::list() const {
  std::vector<LibraryBackupEntry> entries;
  std::error_code ec;
  // With the error code, a folder that cannot be opened gives an empty list instead of an
  // exception.
  for (const auto& entry : fs::directory_iterator(folder_, ec)) {
    const auto path = entry.path();
    if (path.extension() != kExtension) continue;
    const std::string id = path.stem().string();
    // Other .json files in the folder are neither listed nor, since pruning works from this list,
    // deleted.
    if (!is_backup_id(id)) continue;
    std::error_code size_ec;
    const auto bytes = fs::file_size(path, size_ec);
    // The file may have been pruned since the folder was read; it is then left out.
    if (size_ec) continue;
    entries.push_back({id, std::stoll(id.substr(0, kMillisDigits)), bytes});
  }
  // Ids start with the time, so the newest sorts last by name.
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.id > b.id; });
  return entries;
}

std::optional<fs::path> LibraryBackups::find(std::string_view id) const {
  if (!is_backup_id(id)) return std::nullopt;
  const auto path = folder_ / (std::string(id) + std::string(kExtension));
  std::error_code ec;
  // symlink_status() does not follow links, so a symbolic link under a valid id is not found, just
  // like a missing file.
  if (!fs::is_regular_file(fs::symlink_status(path, ec))) return std::nullopt;
  return path;
}

// Uploads still under their temporary names are not counted.
std::uint64_t LibraryBackups::total_bytes() const {
  std::uint64_t total = 0;
  for (const auto& entry : list()) total += entry.bytes;
  return total;
}

}  // namespace tavelune::backup
