// The server's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tavelune::app {

// Default --max-upload: large enough for video loops.
inline constexpr std::uint64_t kDefaultMaxUploadBytes = 1024ull * 1024 * 1024;

struct Options {
  unsigned short port = 8080;
  std::string bind = "0.0.0.0";
  std::optional<std::string> static_dir;
  std::optional<std::string> data_dir;
  bool exit_with_parent = false;
  std::uint64_t max_upload_bytes = kDefaultMaxUploadBytes;
  unsigned threads = 0;  // 0: one per available core, at most kMaxDefaultThreads
  bool cloud = false;    // many rooms with keys, stored under --data
  bool trust_proxy = false;
  // --max-storage: what all cloud rooms together may store; none: no cap beyond the disk.
  std::optional<std::uint64_t> max_storage_bytes;
  // --store: the PostgreSQL database shared by several instances; none: rooms.sqlite3 in --data.
  std::optional<std::string> store;
  // --allow-origin, repeatable: origins of pages allowed besides the built-in ones, normalised.
  std::vector<std::string> allowed_origins;
};

struct ShowHelp {};
struct UsageError {
  std::string message;
};

using ParseResult = std::variant<Options, ShowHelp, UsageError>;

ParseResult parse_command_line(const std::vector<std::string>& args);

// "--max-upload" and "--max-storage" values: a byte count, optionally with K, M, G or T (powers
// of 1024).
std::optional<std::uint64_t> parse_byte_size(const std::string& text);

std::string usage_text();

}  // namespace tavelune::app
