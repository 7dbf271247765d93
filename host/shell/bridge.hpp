// The bridge from page scripts to the shell's built-in commands, under the permission table.
// Messages are JSON: {"token": "…", "command": "window.list", "args": {…}}; the reply is a JSON
// value or an error text that the page's promise rejects with.
#pragma once

#include <string>
#include <string_view>

#include "config.hpp"
#include "windows.hpp"

namespace tavelune::shell {

struct BridgeCaller {
  std::string window;   // label of the window whose page sent the message
  std::string pageUrl;  // address of that window's top-level page
  std::string token;    // the window's bridge token, known only to its top-level page
};

struct BridgeReply {
  bool ok = false;
  std::string payload;  // JSON text of the value when ok, else the error text
};

class Bridge {
 public:
  static constexpr std::size_t kMaxMessageBytes = 64 * 1024;
  static constexpr int kMaxWindowSide = 16384;  // logical pixels
  static constexpr std::size_t kMaxLabelLength = 64;
  static constexpr std::size_t kMaxTitleLength = 1024;

  Bridge(const AppConfig& config, WindowOps& windows) : config_(config), windows_(windows) {}

  BridgeReply handle(const BridgeCaller& caller, std::string_view message);
  /// The application's own content: the embedded client, or the development server.
  bool isOwnContent(std::string_view pageUrl) const;

 private:
  const AppConfig& config_;
  WindowOps& windows_;
};

/// Labels are 1 to 64 of A–Z, a–z, 0–9, "-", "_", ":" and "/".
bool validWindowLabel(std::string_view label);

}  // namespace tavelune::shell
