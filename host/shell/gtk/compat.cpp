#include "compat.hpp"

#include <glib.h>

namespace tavelune::shell::gtk::compat {

namespace sandbox {

std::string unavailableReason() {
  gchar* bwrap = g_find_program_in_path("bwrap");
  if (bwrap == nullptr) return "bubblewrap (bwrap) is not installed";
  // The namespaces WebKit's sandbox asks for; a refusal shows at once.
  const gchar* argv[] = {bwrap,
                         "--ro-bind",
                         "/",
                         "/",
                         "--dev",
                         "/dev",
                         "--proc",
                         "/proc",
                         "--unshare-pid",
                         "--unshare-ipc",
                         "--unshare-uts",
                         "--unshare-user-try",
                         "true",
                         nullptr};
  gint status = 0;
  GError* error = nullptr;
  const gboolean ran = g_spawn_sync(
      nullptr, const_cast<gchar**>(argv), nullptr,
      static_cast<GSpawnFlags>(G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL), nullptr,
      nullptr, nullptr, nullptr, &status, &error);
  g_free(bwrap);
  if (!ran) {
    std::string reason = error != nullptr ? error->message : "bubblewrap did not start";
    g_clear_error(&error);
    return reason;
  }
  if (!g_spawn_check_wait_status(status, nullptr))
    return "bubblewrap cannot create namespaces here";
  return {};
}

}  // namespace sandbox

namespace accessibility {

void quietWhenNoBus() {
  if (g_getenv("AT_SPI_BUS_ADDRESS") == nullptr &&
      g_getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
    g_setenv("NO_AT_BRIDGE", "1", FALSE);
  }
}

}  // namespace accessibility

}  // namespace tavelune::shell::gtk::compat
