/*
 * Ties the local server to the application's life: the set-up hook launches it and the Exit event
 * stops it.
 */
#include "hostApp.hpp"

#include <cstdio>

#include "hostConfig.hpp"
#include "localServer.hpp"

namespace tavelune::host {

shell::Builder makeHostBuilder() {
  auto builder = shell::Builder::withDefaults();
  // launchServer needs both the launcher and the Server state; without either it spawns nothing.
  builder.component(shell::Component::ChildProcessLauncher)
      .manage(std::make_shared<Server>())
      .setup(startLocalServer)
      .onRunEvent(handleRunEvent)
      .configure(hostConfig())
      .assets(embeddedAssets());
  return builder;
}

int runHost(shell::Builder builder) {
  auto app = builder.build();
  if (!app) {
    std::fprintf(stderr, "error while building %s: %s\n", kProductName, app.error().c_str());
    return 1;
  }
  return (*app)->run();
}

}  // namespace tavelune::host
