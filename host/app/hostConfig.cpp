/*
 * Assembles the application's identity, single window and page permissions from compile-time
 * constants and build-generated data.
 */
#include "hostConfig.hpp"

#ifndef TAVELUNE_VERSION
#error "TAVELUNE_VERSION comes from the CMake project version"
#endif

namespace tavelune::host {

shell::PermissionTable hostPermissions() {
  shell::Grant main;
  // Must match the window label set in hostConfig, or the grant names no configured window.
  main.window = "main";
  main.ownContentOnly = true;
  main.commands = shell::defaultCommandSet();
  for (auto added : {shell::Command::WindowCreate, shell::Command::WindowFocus,
                     shell::Command::WindowSetFullscreen, shell::Command::WindowShow}) {
    main.commands.push_back(added);
  }
  return shell::PermissionTable{{main}};
}

shell::AppConfig hostConfig() {
  shell::AppConfig config;
  // The bundle identifier also names the server's folder under the user's data folder, so changing
  // it makes the server use a different one.
  config.identity = {kProductName, TAVELUNE_VERSION, kDescription, kBundleIdentifier};

  shell::WindowConfig main;
  main.label = "main";
  main.url = "index.html";
  main.title = "TaveluneLive";
  main.size = {1600, 940};
  main.minSize = shell::Size{1180, 720};
  main.center = true;
  main.theme = shell::Theme::Dark;
  main.backgroundColor = shell::Rgba{0x0B, 0x0D, 0x12, 0xFF};
  main.menuBar = true;
  config.windows = {main};

  config.permissions = hostPermissions();
#ifdef TAVELUNE_HOST_DEV_SERVER
  // Without the macro, devUrl keeps its default value.
  config.devUrl = kDevServerUrl;
#endif
  config.windowIcon = windowIconPng();
  config.logPrefix = kLogPrefix;
  return config;
}

}  // namespace tavelune::host
