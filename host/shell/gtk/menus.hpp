// The standard menus: Fichier, Édition, Présentation (plein écran), Fenêtre, Aide.
#pragma once

#include <gtk/gtk.h>

#include "../config.hpp"

namespace tavelune::shell::gtk {

/// The menu bar model, and the accelerators of the actions that take keys away from pages
/// (only Quit, Close Window and Full Screen: every other key reaches the page).
void installMenuBar(GtkApplication* app, const Identity& identity);

/// The window actions ("win.close", "win.fullscreen", …) on one window showing `view`.
void addWindowActions(GtkApplicationWindow* window, GtkWidget* view);

}  // namespace tavelune::shell::gtk
