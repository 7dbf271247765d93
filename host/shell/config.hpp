// The application's static configuration: identity, windows, grants, content source.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "color.hpp"
#include "permissions.hpp"

namespace tavelune::shell {

struct Identity {
  std::string productName;
  std::string version;
  std::string description;
  std::string identifier;  // reverse-domain bundle identifier; also names the data folder
};

enum class Theme { System, Light, Dark };

struct Size {
  int width = 0;
  int height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

/// One window. Every field not set keeps the shell's default.
struct WindowConfig {
  std::string label;
  /// Absolute address, or a path of the embedded content such as "index.html".
  std::string url = "index.html";
  std::string title;
  Size size{800, 600};  // inner size (the web view's, like the minimum and maximum), logical pixels
  std::optional<Size> minSize;
  std::optional<Size> maxSize;
  bool center = false;
  Theme theme = Theme::System;
  std::optional<Rgba> backgroundColor;  // shown until the page paints
  bool decorations = true;
  bool resizable = true;
  bool visible = true;
  bool focus = true;
  bool fullscreen = false;
  bool menuBar = false;  // the standard menus inside the window (Linux has no global menu bar)
};

struct AppConfig {
  Identity identity;
  std::vector<WindowConfig> windows;  // created when the run loop is ready, in order
  PermissionTable permissions;
  /// Development build: content comes from this server ("http://localhost:5173/") instead of
  /// the embedded table. Empty in a release build.
  std::string devUrl;
  /// PNG bytes of the default window icon, built into the program; empty for the toolkit's own.
  std::span<const std::uint8_t> windowIcon;
  /// Put before every line the shell itself writes on standard error.
  std::string logPrefix;
};

/// The scheme and origin of the embedded content.
inline constexpr const char* kAssetScheme = "tavelune";
inline constexpr const char* kAssetOrigin = "tavelune://localhost";

}  // namespace tavelune::shell
