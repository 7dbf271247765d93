// The host's built-in configuration: identity, its one window, the grants of its pages.
#pragma once

#include <cstdint>
#include <span>

#include "../shell/application.hpp"

namespace tavelune::host {

inline constexpr const char* kProductName = "TaveluneLive";
inline constexpr const char* kDescription =
    "TaveluneLive — présentation, projection scénique et streaming";
inline constexpr const char* kBundleIdentifier = "fr.tavelune.live";
inline constexpr const char* kLogPrefix = "[tavelunelive] ";
/// The development build's content source (Vite's development server).
inline constexpr const char* kDevServerUrl = "http://localhost:5173/";

/// The generated configuration: identity, the `main` window, the permission table.
shell::AppConfig hostConfig();
/// The one grant: `main` and its own content get the default set plus four window changes.
shell::PermissionTable hostPermissions();

// Generated at build time from web/dist (see tools/embedAssets.cpp).
shell::AssetTable embeddedAssets();
std::span<const std::uint8_t> windowIconPng();

}  // namespace tavelune::host
