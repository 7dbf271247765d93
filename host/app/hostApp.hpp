// Start-up: the application built with the launcher, the Server state, the set-up
// hook, the run-event handler, the configuration and the embedded table.
#pragma once

#include "../shell/application.hpp"

namespace tavelune::host {

/// Step 1: the application object, not yet built.
shell::Builder makeHostBuilder();
/// Steps 2 and 3: build (or stop with "error while building TaveluneLive"), then run.
int runHost(shell::Builder builder);

}  // namespace tavelune::host
