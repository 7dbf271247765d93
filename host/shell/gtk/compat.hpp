// Every GTK / WebKitGTK version difference and environment workaround of the backend, each in
// its own namespace with the reason it exists.
#pragma once

#include <string>

namespace tavelune::shell::gtk::compat {

// WebKitGTK 4.1 leaves the web-content sandbox off unless asked; we ask for it, except where
// bubblewrap cannot create its namespaces (some containers), where no page could load at all.
namespace sandbox {
/// Empty when bubblewrap runs here, else why it does not.
std::string unavailableReason();
}  // namespace sandbox

// GTK 3 warns on standard error when no accessibility bus is reachable (virtual displays,
// minimal sessions); nothing else changes, so the warning alone is silenced there.
namespace accessibility {
void quietWhenNoBus();
}  // namespace accessibility

}  // namespace tavelune::shell::gtk::compat
