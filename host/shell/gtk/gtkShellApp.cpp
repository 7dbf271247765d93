#include "gtkShellApp.hpp"

#include <csignal>
#include <cstdio>
#include <future>

#include <glib-unix.h>

#include "../paths.hpp"
#include "../webStorage.hpp"
#include "assetScheme.hpp"
#include "compat.hpp"
#include "menus.hpp"

namespace tavelune::shell {

Result<std::unique_ptr<App>> Builder::build() { return gtk::GtkShellApp::create(std::move(*this)); }

}  // namespace tavelune::shell

namespace tavelune::shell::gtk {
namespace {

GdkPixbuf* pixbufFromPng(std::span<const std::uint8_t> png) {
  if (png.empty()) return nullptr;
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
  if (loader == nullptr) return nullptr;
  GdkPixbuf* pixbuf = nullptr;
  if (gdk_pixbuf_loader_write(loader, png.data(), png.size(), nullptr) &&
      gdk_pixbuf_loader_close(loader, nullptr)) {
    pixbuf = gdk_pixbuf_loader_get_pixbuf(loader);
    if (pixbuf != nullptr) g_object_ref(pixbuf);
  } else {
    gdk_pixbuf_loader_close(loader, nullptr);
  }
  g_object_unref(loader);
  return pixbuf;
}

/// One web context for every window, its storage kept per user.
WebKitWebContext* newWebContext(const AppConfig& config, const std::string& sandboxProblem) {
  auto inFolder = [&](Result<std::filesystem::path> root) -> Result<std::filesystem::path> {
    if (!root) return root;
    return *root / config.identity.identifier / "webkit";
  };
  const auto folders =
      chooseWebStorage(inFolder(userDataFolder()), inFolder(userCacheFolder()), g_get_tmp_dir());
  for (const auto& warning : folders.warnings)
    std::fprintf(stderr, "%s%s\n", config.logPrefix.c_str(), warning.c_str());
  WebKitWebsiteDataManager* storage =
      folders.data.empty()
          ? webkit_website_data_manager_new_ephemeral()
          : webkit_website_data_manager_new("base-data-directory", folders.data.c_str(),
                                            "base-cache-directory", folders.cache.c_str(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(storage);
  g_object_unref(storage);
  if (sandboxProblem.empty()) {
    webkit_web_context_set_sandbox_enabled(context, TRUE);
  } else {
    std::fprintf(stderr, "%sweb content runs without a sandbox: %s\n", config.logPrefix.c_str(),
                 sandboxProblem.c_str());
  }
  return context;
}

}  // namespace

GtkShellApp::GtkShellApp(Builder builder)
    : config_(std::move(builder.appConfig)),
      assets_(builder.assetTable),
      states_(std::move(builder.states)),
      setupHook_(std::move(builder.setupHook)),
      runEventHandler_(std::move(builder.runEventHandler)),
      windowEventHandlers_(std::move(builder.windowEventHandlers)) {
  for (auto c : builder.components) {
    if (c == Component::ChildProcessLauncher) wantsLauncher_ = true;
  }
}

Result<std::unique_ptr<App>> GtkShellApp::create(Builder builder) {
  std::unique_ptr<GtkShellApp> app(new GtkShellApp(std::move(builder)));
  if (auto ready = app->init(); !ready) return fail(ready.error());
  return std::unique_ptr<App>(std::move(app));
}

Result<void> GtkShellApp::init() {
  if (auto problem = validateConfig(config_); !problem.empty())
    return fail("configuration: " + problem);
  if (!g_application_id_is_valid(config_.identity.identifier.c_str())) {
    return fail("\"" + config_.identity.identifier + "\" is not a valid application identifier");
  }
  // bubblewrap's trial run overlaps the toolkit's start-up.
  auto sandboxCheck = std::async(std::launch::async, compat::sandbox::unavailableReason);
  if (auto exe = executablePath()) executableFolder_ = exe->parent_path();
  if (wantsLauncher_) launcher_ = std::make_unique<GioLauncher>(executableFolder_);

  compat::accessibility::quietWhenNoBus();
  if (!gtk_init_check(nullptr, nullptr))
    return fail("cannot open a display (is DISPLAY or WAYLAND_DISPLAY set?)");
  g_set_application_name(config_.identity.productName.c_str());
  icon_ = pixbufFromPng(config_.windowIcon);
  if (icon_ != nullptr) gtk_window_set_default_icon(icon_);
  for (const auto& w : config_.windows) {
    if (w.theme != Theme::System) {
      g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme",
                   w.theme == Theme::Dark, nullptr);
      break;
    }
  }

  context_ = newWebContext(config_, sandboxCheck.get());
  registerAssetScheme(context_, assets_);

  application_ = gtk_application_new(config_.identity.identifier.c_str(), G_APPLICATION_NON_UNIQUE);
  g_signal_connect_swapped(application_, "activate",
                           G_CALLBACK(+[](GtkShellApp* self) { self->activate(); }), this);
  g_signal_connect_swapped(
      application_, "shutdown",
      G_CALLBACK(+[](GtkShellApp* self) { self->emitRunEvent(RunEvent::Exit); }), this);
  addAppActions();

  windows_ = std::make_unique<GtkWindows>(
      config_, application_, context_,
      GtkWindows::Listener{
          [this](WindowEvent::Kind kind, const std::string& label, std::string text) {
            emitWindowEvent(kind, label, std::move(text));
          },
          [this] { lastWindowGone(); }});
  return {};
}

void GtkShellApp::addAppActions() {
  static const GActionEntry appActions[] = {
      {"quit",
       [](GSimpleAction*, GVariant*, gpointer self) { static_cast<GtkShellApp*>(self)->quit(); },
       nullptr,
       nullptr,
       nullptr,
       {}},
      {"about",
       [](GSimpleAction*, GVariant*, gpointer data) {
         auto* self = static_cast<GtkShellApp*>(data);
         const auto& id = self->config().identity;
         const std::string title = "À propos de " + id.productName;
         gtk_show_about_dialog(gtk_application_get_active_window(self->application_),
                               "program-name", id.productName.c_str(), "version",
                               id.version.c_str(), "comments", id.description.c_str(), "logo",
                               self->icon_, "title", title.c_str(), nullptr);
       },
       nullptr,
       nullptr,
       nullptr,
       {}},
  };
  g_action_map_add_action_entries(G_ACTION_MAP(application_), appActions, G_N_ELEMENTS(appActions),
                                  this);
}

GtkShellApp::~GtkShellApp() {
  for (auto id : signalSources_) g_source_remove(id);
  windows_.reset();
  g_clear_object(&application_);
  g_clear_object(&context_);
  g_clear_object(&icon_);
}

std::shared_ptr<void> GtkShellApp::stateOf(std::type_index type) {
  auto it = states_.find(type);
  return it == states_.end() ? nullptr : it->second;
}

int GtkShellApp::run() {
  // A terminal's Ctrl+C, or a polite kill, quits like the Quit menu item.
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    signalSources_.push_back(g_unix_signal_add(
        sig,
        [](gpointer self) -> gboolean {
          static_cast<GtkShellApp*>(self)->quit();
          return G_SOURCE_CONTINUE;
        },
        this));
  }
  const int status = g_application_run(G_APPLICATION(application_), 0, nullptr);
  windows_->destroyAll();
  runtime_.drain(kDrainLimit);
  return status;
}

void GtkShellApp::activate() {
  if (activated_) {
    if (GtkWindow* w = gtk_application_get_active_window(application_)) gtk_window_present(w);
    return;
  }
  activated_ = true;
  installMenuBar(application_, config_.identity);
  for (const auto& w : config_.windows) {
    if (auto opened = windows_->open(w); !opened) {
      std::fprintf(stderr, "%swindow \"%s\" could not open: %s\n", config_.logPrefix.c_str(),
                   w.label.c_str(), opened.error().c_str());
    }
  }
  if (setupHook_) {
    if (auto ok = setupHook_(*this); !ok) {
      std::fprintf(stderr, "%sset-up failed: %s\n", config_.logPrefix.c_str(), ok.error().c_str());
      quit();
      return;
    }
  }
  emitRunEvent(RunEvent::Ready);
}

void GtkShellApp::emitRunEvent(RunEvent event) {
  if (runEventHandler_) runEventHandler_(*this, event);
}

void GtkShellApp::emitWindowEvent(WindowEvent::Kind kind, const std::string& label,
                                  std::string text) {
  if (windowEventHandlers_.empty()) return;
  const WindowEvent event{kind, label, std::move(text)};
  for (auto& handler : windowEventHandlers_) handler(*this, event);
}

void GtkShellApp::lastWindowGone() {
  if (!activated_ || exitRequested_) return;
  exitRequested_ = true;
  emitRunEvent(RunEvent::ExitRequested);  // the toolkit ends the loop with its last window
}

void GtkShellApp::quit() {
  if (!exitRequested_) {
    exitRequested_ = true;
    emitRunEvent(RunEvent::ExitRequested);
  }
  g_application_quit(G_APPLICATION(application_));
}

void GtkShellApp::dispatch(std::function<void()> task) {
  dispatchAfter(std::chrono::milliseconds::zero(), std::move(task));
}

void GtkShellApp::dispatchAfter(std::chrono::milliseconds delay, std::function<void()> task) {
  auto run = [](gpointer data) -> gboolean {
    (*static_cast<std::function<void()>*>(data))();
    return G_SOURCE_REMOVE;
  };
  auto drop = [](gpointer data) { delete static_cast<std::function<void()>*>(data); };
  auto* owned = new std::function<void()>(std::move(task));
  if (delay <= std::chrono::milliseconds::zero()) {
    g_idle_add_full(G_PRIORITY_DEFAULT, run, owned, drop);
  } else {
    g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(delay.count()), run, owned, drop);
  }
}

void GtkShellApp::evaluate(const std::string& label, const std::string& body,
                           std::function<void(Result<std::string>)> done) {
  windows_->evaluate(label, body, std::move(done));
}

Result<void> GtkShellApp::saveScreenshot(const std::filesystem::path& file) {
  GdkWindow* root = gdk_get_default_root_window();
  GdkPixbuf* picture = gdk_pixbuf_get_from_window(root, 0, 0, gdk_window_get_width(root),
                                                  gdk_window_get_height(root));
  if (picture == nullptr) return fail("cannot read the screen");
  GError* error = nullptr;
  const gboolean saved = gdk_pixbuf_save(picture, file.c_str(), "png", &error, nullptr);
  g_object_unref(picture);
  if (!saved) {
    std::string message = error != nullptr ? error->message : "cannot write the picture";
    g_clear_error(&error);
    return fail(message);
  }
  return {};
}

}  // namespace tavelune::shell::gtk
