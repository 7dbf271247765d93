#include "menus.hpp"

#include <string>

#include <webkit2/webkit2.h>

namespace tavelune::shell::gtk {
namespace {

GMenuItem* item(const char* label, const char* action, const char* shownAccel = nullptr) {
  GMenuItem* i = g_menu_item_new(label, action);
  if (shownAccel != nullptr) g_menu_item_set_attribute(i, "accel", "s", shownAccel);
  return i;
}

void append(GMenu* menu, GMenuItem* i) {
  g_menu_append_item(menu, i);
  g_object_unref(i);
}

void appendSubmenu(GMenu* bar, const char* label, GMenu* submenu) {
  g_menu_append_submenu(bar, label, G_MENU_MODEL(submenu));
  g_object_unref(submenu);
}

GtkWidget* viewOf(gpointer window) {
  return GTK_WIDGET(g_object_get_data(G_OBJECT(window), "tavelune-view"));
}

void editing(GSimpleAction*, GVariant*, gpointer window, const char* command) {
  if (GtkWidget* view = viewOf(window))
    webkit_web_view_execute_editing_command(WEBKIT_WEB_VIEW(view), command);
}

}  // namespace

void installMenuBar(GtkApplication* app, const Identity& identity) {
  const std::string quit = "Quitter " + identity.productName;
  const std::string about = "À propos de " + identity.productName;

  GMenu* bar = g_menu_new();

  GMenu* file = g_menu_new();
  append(file, item("Fermer la fenêtre", "win.close", "<Primary>w"));
  append(file, item(quit.c_str(), "app.quit", "<Primary>q"));
  appendSubmenu(bar, "_Fichier", file);

  // Shown with their usual keys, but those keys go to the page, which edits by itself.
  GMenu* edit = g_menu_new();
  GMenu* history = g_menu_new();
  append(history, item("Annuler", "win.undo", "<Primary>z"));
  append(history, item("Rétablir", "win.redo", "<Primary><Shift>z"));
  g_menu_append_section(edit, nullptr, G_MENU_MODEL(history));
  g_object_unref(history);
  GMenu* clipboard = g_menu_new();
  append(clipboard, item("Couper", "win.cut", "<Primary>x"));
  append(clipboard, item("Copier", "win.copy", "<Primary>c"));
  append(clipboard, item("Coller", "win.paste", "<Primary>v"));
  append(clipboard, item("Tout sélectionner", "win.select-all", "<Primary>a"));
  g_menu_append_section(edit, nullptr, G_MENU_MODEL(clipboard));
  g_object_unref(clipboard);
  appendSubmenu(bar, "É_dition", edit);

  GMenu* view = g_menu_new();
  append(view, item("Plein écran", "win.fullscreen", "F11"));
  appendSubmenu(bar, "_Présentation", view);

  GMenu* window = g_menu_new();
  append(window, item("Réduire", "win.minimize"));
  append(window, item("Agrandir", "win.zoom"));
  appendSubmenu(bar, "Fe_nêtre", window);

  GMenu* help = g_menu_new();
  append(help, item(about.c_str(), "app.about"));
  appendSubmenu(bar, "_Aide", help);

  gtk_application_set_menubar(app, G_MENU_MODEL(bar));
  g_object_unref(bar);

  const gchar* quitKeys[] = {"<Primary>q", nullptr};
  const gchar* closeKeys[] = {"<Primary>w", nullptr};
  const gchar* fullscreenKeys[] = {"F11", nullptr};
  gtk_application_set_accels_for_action(app, "app.quit", quitKeys);
  gtk_application_set_accels_for_action(app, "win.close", closeKeys);
  gtk_application_set_accels_for_action(app, "win.fullscreen", fullscreenKeys);
}

void addWindowActions(GtkApplicationWindow* window, GtkWidget* view) {
  g_object_set_data(G_OBJECT(window), "tavelune-view", view);
  static const GActionEntry entries[] = {
      {"close",
       [](GSimpleAction*, GVariant*, gpointer w) { gtk_window_close(GTK_WINDOW(w)); },
       nullptr,
       nullptr,
       nullptr,
       {}},
      {"fullscreen",
       [](GSimpleAction*, GVariant*, gpointer w) {
         GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(w));
         const bool on =
             gdk != nullptr && (gdk_window_get_state(gdk) & GDK_WINDOW_STATE_FULLSCREEN) != 0;
         if (on) {
           gtk_window_unfullscreen(GTK_WINDOW(w));
         } else {
           gtk_window_fullscreen(GTK_WINDOW(w));
         }
       },
       nullptr,
       nullptr,
       nullptr,
       {}},
      {"minimize",
       [](GSimpleAction*, GVariant*, gpointer w) { gtk_window_iconify(GTK_WINDOW(w)); },
       nullptr,
       nullptr,
       nullptr,
       {}},
      {"zoom",
       [](GSimpleAction*, GVariant*, gpointer w) {
         if (gtk_window_is_maximized(GTK_WINDOW(w))) {
           gtk_window_unmaximize(GTK_WINDOW(w));
         } else {
           gtk_window_maximize(GTK_WINDOW(w));
         }
       },
       nullptr,
       nullptr,
       nullptr,
       {}},
      {"undo",
       [](GSimpleAction* a, GVariant* p, gpointer w) {
         editing(a, p, w, WEBKIT_EDITING_COMMAND_UNDO);
       },
       nullptr,
       nullptr,
       nullptr,
       {}},
      {"redo",
       [](GSimpleAction* a, GVariant* p, gpointer w) {
         editing(a, p, w, WEBKIT_EDITING_COMMAND_REDO);
       },
       nullptr,
       nullptr,
       nullptr,
       {}},
      {"cut",
       [](GSimpleAction* a, GVariant* p, gpointer w) {
         editing(a, p, w, WEBKIT_EDITING_COMMAND_CUT);
       },
       nullptr,
       nullptr,
       nullptr,
       {}},
      {"copy",
       [](GSimpleAction* a, GVariant* p, gpointer w) {
         editing(a, p, w, WEBKIT_EDITING_COMMAND_COPY);
       },
       nullptr,
       nullptr,
       nullptr,
       {}},
      {"paste",
       [](GSimpleAction* a, GVariant* p, gpointer w) {
         editing(a, p, w, WEBKIT_EDITING_COMMAND_PASTE);
       },
       nullptr,
       nullptr,
       nullptr,
       {}},
      {"select-all",
       [](GSimpleAction* a, GVariant* p, gpointer w) {
         editing(a, p, w, WEBKIT_EDITING_COMMAND_SELECT_ALL);
       },
       nullptr,
       nullptr,
       nullptr,
       {}},
  };
  g_action_map_add_action_entries(G_ACTION_MAP(window), entries, G_N_ELEMENTS(entries), window);
}

}  // namespace tavelune::shell::gtk
