#include "app/cli.hpp"
#include "app/server_app.hpp"

#include <iostream>

#include <unistd.h>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  using namespace tavelune::app;
  // Before anything else: the later it is read, the likelier a parent that died is missed.
  const pid_t parent = getppid();
  const std::vector<std::string> args(argv + 1, argv + argc);
  const auto parsed = parse_command_line(args);
  if (std::holds_alternative<ShowHelp>(parsed)) {
    std::cout << usage_text();
    return 0;
  }
  if (const auto* error = std::get_if<UsageError>(&parsed)) {
    std::cerr << "tavelunelive-server: " << error->message << " (see --help)" << std::endl;
    return 2;
  }
  try {
    return run_server(std::get<Options>(parsed), parent);
  } catch (const std::exception& e) {
    std::cerr << "tavelunelive-server: " << e.what() << std::endl;
    return 1;
  }
}
