// Wiring: folders, room, listener, signals and threads for one run of the server.
#pragma once

#include "app/cli.hpp"

#include <sys/types.h>

namespace tavelune::app {

// Runs until SIGINT/SIGTERM (or the parent's end with --exit-with-parent). Returns the exit code.
// `parent_at_start` is the parent process as main() found it first thing.
int run_server(const Options& options, pid_t parent_at_start);

}  // namespace tavelune::app
