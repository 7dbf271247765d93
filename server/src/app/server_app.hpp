// Wiring: folders, room, listener, signals and threads for one run of the server.
#pragma once

#include "app/cli.hpp"

namespace tavelune::app {

// Runs until SIGINT/SIGTERM (or the parent's end with --exit-with-parent). Returns the exit code.
int run_server(const Options& options);

}  // namespace tavelune::app
