// This machine's addresses as other devices on the network reach it.
#pragma once

#include <string>
#include <vector>

namespace tavelune::app {

// Non-loopback IPv4 addresses of interfaces that are up, in the system's interface order,
// without duplicates: a stable order from one call to the next.
std::vector<std::string> lan_ipv4_addresses();

}  // namespace tavelune::app
