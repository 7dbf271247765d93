#include "gtkShellApp.hpp"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <future>

#include <glib-unix.h>

#include "../hostMarker.hpp"
#include "../paths.hpp"
#include "../url.hpp"
#include "../webStorage.hpp"
#include "compat.hpp"
#include "menus.hpp"

namespace tavelune::shell {

Result<std::unique_ptr<App>> Builder::build() { return gtk::GtkShellApp::create(std::move(*this)); }

}  // namespace tavelune::shell

namespace tavelune::shell::gtk {
namespace {

ShellWindow* windowOf(gpointer data) { return static_cast<ShellWindow*>(data); }

gboolean onScriptMessage(WebKitUserContentManager*, JSCValue* value,
                         WebKitScriptMessageReply* reply, gpointer data) {
  ShellWindow* window = windowOf(data);
  gchar* text = jsc_value_to_json(value, 0);
  const BridgeReply answer = window->app->bridgeMessage(*window, text != nullptr ? text : "");
  g_free(text);
  if (answer.ok) {
    JSCValue* result =
        jsc_value_new_from_json(jsc_value_get_context(value), answer.payload.c_str());
    webkit_script_message_reply_return_value(reply, result);
    g_object_unref(result);
  } else {
    webkit_script_message_reply_return_error_message(reply, answer.payload.c_str());
  }
  return TRUE;
}

void onTitle(WebKitWebView* view, GParamSpec*, gpointer data) {
  const gchar* title = webkit_web_view_get_title(view);
  windowOf(data)->app->emitWindowEvent(WindowEvent::Kind::PageTitleChanged, windowOf(data)->label,
                                       title != nullptr ? title : "");
}

void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  if (event != WEBKIT_LOAD_FINISHED) return;
  const gchar* uri = webkit_web_view_get_uri(view);
  windowOf(data)->app->emitWindowEvent(WindowEvent::Kind::LoadFinished, windowOf(data)->label,
                                       uri ? uri : "");
}

gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer data) {
  windowOf(data)->app->emitWindowEvent(
      WindowEvent::Kind::LoadFailed, windowOf(data)->label,
      std::string(uri ? uri : "") + ": " + (error ? error->message : "failed"));
  return FALSE;  // let the web view show its error page
}

void onWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                            gpointer data) {
  windowOf(data)->app->webProcessEnded(*windowOf(data), reason);
}

/// A file dropped where the page does not take it would replace the page with the file: such
/// navigations to local files are refused (the page still receives its drops).
gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                        WebKitPolicyDecisionType type, gpointer) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const gchar* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (uri != nullptr && g_str_has_prefix(uri, "file:")) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  return FALSE;
}

void onWindowDestroy(GtkWidget*, gpointer data) {
  windowOf(data)->app->windowDestroyed(windowOf(data));
}

void onAssetRequest(WebKitURISchemeRequest* request, gpointer self) {
  static_cast<GtkShellApp*>(self)->serveAsset(request);
}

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

GdkRGBA toGdk(const Rgba& c) {
  return GdkRGBA{c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0};
}

void paintWindowBackground(GtkWidget* window, const Rgba& c) {
  GtkCssProvider* css = gtk_css_provider_new();
  char rule[96];
  std::snprintf(rule, sizeof rule, "window { background-color: rgba(%d,%d,%d,%.3f); }", c.red,
                c.green, c.blue, c.alpha / 255.0);
  gtk_css_provider_load_from_data(css, rule, -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(window), GTK_STYLE_PROVIDER(css),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(css);
}

WindowInfo describe(const ShellWindow& w) {
  WindowInfo info;
  info.label = w.label;
  const gchar* title = gtk_window_get_title(w.window);
  info.title = title != nullptr ? title : "";
  info.visible = gtk_widget_get_visible(GTK_WIDGET(w.window));
  info.focused = gtk_window_is_active(w.window);
  if (GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(w.window))) {
    const GdkWindowState state = gdk_window_get_state(gdk);
    info.fullscreen = (state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
    info.maximized = (state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
    info.minimized = (state & GDK_WINDOW_STATE_ICONIFIED) != 0;
  }
  info.decorated = gtk_window_get_decorated(w.window);
  info.innerSize = {gtk_widget_get_allocated_width(GTK_WIDGET(w.view)),
                    gtk_widget_get_allocated_height(GTK_WIDGET(w.view))};
  if (info.innerSize.width <= 1 || info.innerSize.height <= 1) {
    gtk_window_get_size(w.window, &info.innerSize.width, &info.innerSize.height);
  }
  gtk_window_get_position(w.window, &info.x, &info.y);
  info.scaleFactor = gtk_widget_get_scale_factor(GTK_WIDGET(w.window));
  return info;
}

const char* terminationText(WebKitWebProcessTerminationReason reason) {
  switch (reason) {
    case WEBKIT_WEB_PROCESS_CRASHED:
      return "crashed";
    case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT:
      return "exceeded its memory limit";
    case WEBKIT_WEB_PROCESS_TERMINATED_BY_API:
      return "was ended";
  }
  return "ended";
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

  // Web content: one context for every window, its storage kept per user.
  auto inFolder = [this](Result<std::filesystem::path> root) -> Result<std::filesystem::path> {
    if (!root) return root;
    return *root / config_.identity.identifier / "webkit";
  };
  const auto folders =
      chooseWebStorage(inFolder(userDataFolder()), inFolder(userCacheFolder()), g_get_tmp_dir());
  for (const auto& warning : folders.warnings)
    std::fprintf(stderr, "%s%s\n", config_.logPrefix.c_str(), warning.c_str());
  WebKitWebsiteDataManager* storage =
      folders.data.empty()
          ? webkit_website_data_manager_new_ephemeral()
          : webkit_website_data_manager_new("base-data-directory", folders.data.c_str(),
                                            "base-cache-directory", folders.cache.c_str(), nullptr);
  context_ = webkit_web_context_new_with_website_data_manager(storage);
  g_object_unref(storage);
  if (auto reason = sandboxCheck.get(); reason.empty()) {
    webkit_web_context_set_sandbox_enabled(context_, TRUE);
  } else {
    std::fprintf(stderr, "%sweb content runs without a sandbox: %s\n", config_.logPrefix.c_str(),
                 reason.c_str());
  }
  webkit_web_context_register_uri_scheme(context_, kAssetScheme, onAssetRequest, this, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context_);
  webkit_security_manager_register_uri_scheme_as_secure(security, kAssetScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kAssetScheme);
  settings_ = webkit_settings_new();

  application_ = gtk_application_new(config_.identity.identifier.c_str(), G_APPLICATION_NON_UNIQUE);
  g_signal_connect_swapped(application_, "activate",
                           G_CALLBACK(+[](GtkShellApp* self) { self->activate(); }), this);
  g_signal_connect_swapped(application_, "shutdown",
                           G_CALLBACK(+[](GtkShellApp* self) { self->shutdown(); }), this);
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

  bridge_ = std::make_unique<Bridge>(config_, *this);
  return {};
}

GtkShellApp::~GtkShellApp() {
  for (auto id : signalSources_) g_source_remove(id);
  g_clear_object(&application_);
  g_clear_object(&settings_);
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
  std::vector<GtkWidget*> open;
  for (auto& [_, w] : windows_) open.push_back(GTK_WIDGET(w->window));
  for (GtkWidget* w : open) gtk_widget_destroy(w);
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
    if (auto opened = openWindow(w); !opened) {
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

void GtkShellApp::shutdown() { emitRunEvent(RunEvent::Exit); }

void GtkShellApp::emitRunEvent(RunEvent event) {
  if (runEventHandler_) runEventHandler_(*this, event);
}

void GtkShellApp::emitWindowEvent(WindowEvent::Kind kind, const std::string& label,
                                  std::string text) {
  if (windowEventHandlers_.empty()) return;
  const WindowEvent event{kind, label, std::move(text)};
  for (auto& handler : windowEventHandlers_) handler(*this, event);
}

void GtkShellApp::quit() {
  if (!exitRequested_) {
    exitRequested_ = true;
    emitRunEvent(RunEvent::ExitRequested);
  }
  g_application_quit(G_APPLICATION(application_));
}

void GtkShellApp::dispatch(std::function<void()> task) {
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      new std::function<void()>(std::move(task)),
      [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

std::string GtkShellApp::contentUrl(const std::string& url) const {
  if (parseUrl(url)) return url;
  std::string base = config_.devUrl.empty() ? std::string(kAssetOrigin) + "/" : config_.devUrl;
  if (base.back() != '/') base.push_back('/');
  return base + (url.starts_with('/') ? url.substr(1) : url);
}

Result<void> GtkShellApp::openWindow(const WindowConfig& config) {
  if (find(config.label) != nullptr)
    return fail("a window labelled \"" + config.label + "\" already exists");
  auto owned = std::make_unique<ShellWindow>();
  ShellWindow* w = owned.get();
  w->app = this;
  w->label = config.label;
  w->token = newBridgeToken();

  GtkWidget* window = gtk_application_window_new(application_);
  w->window = GTK_WINDOW(window);
  // Our own menu bar above the web view, so that the configured sizes are the web view's.
  gtk_application_window_set_show_menubar(GTK_APPLICATION_WINDOW(window), FALSE);
  GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_container_add(GTK_CONTAINER(window), column);
  int menuHeight = 0;
  if (GMenuModel* model = gtk_application_get_menubar(application_);
      config.menuBar && model != nullptr) {
    GtkWidget* menuBar = gtk_menu_bar_new_from_model(model);
    gtk_box_pack_start(GTK_BOX(column), menuBar, FALSE, FALSE, 0);
    gtk_widget_show_all(menuBar);
    gtk_widget_get_preferred_height(menuBar, nullptr,
                                    &menuHeight);  // in the window, with its style
  }
  gtk_window_set_title(w->window, config.title.c_str());
  gtk_window_set_default_size(w->window, config.size.width, config.size.height + menuHeight);
  if (config.minSize || config.maxSize) {
    GdkGeometry geometry{};
    int hints = 0;
    if (config.minSize) {
      geometry.min_width = config.minSize->width;
      geometry.min_height = config.minSize->height + menuHeight;
      hints |= GDK_HINT_MIN_SIZE;
    }
    if (config.maxSize) {
      geometry.max_width = config.maxSize->width;
      geometry.max_height = config.maxSize->height + menuHeight;
      hints |= GDK_HINT_MAX_SIZE;
    }
    gtk_window_set_geometry_hints(w->window, nullptr, &geometry,
                                  static_cast<GdkWindowHints>(hints));
  }
  if (config.center) gtk_window_set_position(w->window, GTK_WIN_POS_CENTER);
  gtk_window_set_resizable(w->window, config.resizable);
  gtk_window_set_decorated(w->window, config.decorations);
  gtk_window_set_accept_focus(w->window, config.focus);
  if (config.backgroundColor) paintWindowBackground(window, *config.backgroundColor);

  w->contentManager = webkit_user_content_manager_new();
  const std::string marker = hostMarkerScript(w->token, config_.identity.version);
  WebKitUserScript* script =
      webkit_user_script_new(marker.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(w->contentManager, script);
  webkit_user_script_unref(script);
  webkit_user_content_manager_register_script_message_handler_with_reply(
      w->contentManager, kMessageHandlerName, nullptr);
  const std::string signal =
      std::string("script-message-with-reply-received::") + kMessageHandlerName;
  g_signal_connect(w->contentManager, signal.c_str(), G_CALLBACK(onScriptMessage), w);

  w->view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_,
                                         "user-content-manager", w->contentManager, "settings",
                                         settings_, nullptr));
  g_object_unref(w->contentManager);  // the view holds it from here on
  if (config.backgroundColor) {
    const GdkRGBA rgba = toGdk(*config.backgroundColor);
    webkit_web_view_set_background_color(w->view, &rgba);
  }
  gtk_box_pack_start(GTK_BOX(column), GTK_WIDGET(w->view), TRUE, TRUE, 0);
  addWindowActions(GTK_APPLICATION_WINDOW(window), GTK_WIDGET(w->view));

  g_signal_connect(w->view, "notify::title", G_CALLBACK(onTitle), w);
  g_signal_connect(w->view, "load-changed", G_CALLBACK(onLoadChanged), w);
  g_signal_connect(w->view, "load-failed", G_CALLBACK(onLoadFailed), w);
  g_signal_connect(w->view, "web-process-terminated", G_CALLBACK(onWebProcessTerminated), w);
  g_signal_connect(w->view, "decide-policy", G_CALLBACK(onDecidePolicy), w);
  g_signal_connect(window, "destroy", G_CALLBACK(onWindowDestroy), w);

  windows_.emplace(config.label, std::move(owned));
  webkit_web_view_load_uri(w->view, contentUrl(config.url).c_str());
  if (config.visible) {
    gtk_widget_show_all(window);
    if (config.focus) gtk_window_present(w->window);
  }
  if (config.fullscreen) gtk_window_fullscreen(w->window);
  emitWindowEvent(WindowEvent::Kind::Created, config.label, contentUrl(config.url));
  return {};
}

void GtkShellApp::windowDestroyed(ShellWindow* window) {
  auto it = windows_.find(window->label);
  if (it == windows_.end() || it->second.get() != window) return;
  g_signal_handlers_disconnect_by_data(window->contentManager, window);
  g_signal_handlers_disconnect_by_data(window->view, window);
  const std::string label = window->label;
  windows_.erase(it);
  emitWindowEvent(WindowEvent::Kind::Destroyed, label, {});
  if (windows_.empty() && activated_ && !exitRequested_) {
    exitRequested_ = true;
    emitRunEvent(RunEvent::ExitRequested);  // the toolkit ends the loop with its last window
  }
}

void GtkShellApp::webProcessEnded(ShellWindow& window, WebKitWebProcessTerminationReason reason) {
  emitWindowEvent(WindowEvent::Kind::WebProcessEnded, window.label, terminationText(reason));
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API ||
      window.reloadsAfterCrash >= kMaxReloadsAfterCrash)
    return;
  ++window.reloadsAfterCrash;
  std::fprintf(stderr, "%sweb content of window \"%s\" %s; reloading\n", config_.logPrefix.c_str(),
               window.label.c_str(), terminationText(reason));
  webkit_web_view_reload(window.view);
}

ShellWindow* GtkShellApp::find(const std::string& label) {
  auto it = windows_.find(label);
  return it == windows_.end() ? nullptr : it->second.get();
}

BridgeReply GtkShellApp::bridgeMessage(ShellWindow& window, std::string_view message) {
  const gchar* uri = webkit_web_view_get_uri(window.view);
  const BridgeCaller caller{window.label, uri != nullptr ? uri : "", window.token};
  return bridge_->handle(caller, message);
}

void GtkShellApp::serveAsset(WebKitURISchemeRequest* request) {
  auto respond = [request](guint status, const char* reason, const char* type, GBytes* body) {
    GInputStream* stream = g_memory_input_stream_new_from_bytes(body);
    WebKitURISchemeResponse* response =
        webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(body)));
    webkit_uri_scheme_response_set_status(response, status, reason);
    webkit_uri_scheme_response_set_content_type(response, type);
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(body);
  };
  auto text = [&](guint status, const char* reason) {
    respond(status, reason, "text/plain", g_bytes_new(reason, std::strlen(reason)));
  };

  const auto parts = parseUrl(webkit_uri_scheme_request_get_uri(request));
  if (!parts || parts->host != "localhost") return text(404, "Not Found");
  const auto path = percentDecode(parts->path);
  if (!path) return text(400, "Bad Request");
  const Asset* asset = assets_.resolve(*path);
  if (asset == nullptr) return text(404, "Not Found");
  auto bytes = decodeAsset(*asset);
  if (!bytes) return text(500, "Internal Server Error");
  auto* owned = new std::vector<std::uint8_t>(std::move(*bytes));
  GBytes* body = g_bytes_new_with_free_func(
      owned->data(), owned->size(),
      [](gpointer v) { delete static_cast<std::vector<std::uint8_t>*>(v); }, owned);
  const std::string type(asset->mimeType);
  respond(200, "OK", type.c_str(), body);
}

void GtkShellApp::evaluate(const std::string& label, const std::string& body,
                           std::function<void(Result<std::string>)> done) {
  ShellWindow* w = find(label);
  if (w == nullptr) return done(fail("no window labelled \"" + label + "\""));
  using Done = std::function<void(Result<std::string>)>;
  webkit_web_view_call_async_javascript_function(
      w->view, body.c_str(), static_cast<gssize>(body.size()), nullptr, nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<Done> callback(static_cast<Done*>(data));
        GError* error = nullptr;
        JSCValue* value = webkit_web_view_call_async_javascript_function_finish(
            WEBKIT_WEB_VIEW(source), result, &error);
        if (value == nullptr) {
          std::string message = error != nullptr ? error->message : "script failed";
          g_clear_error(&error);
          return (*callback)(fail(message));
        }
        gchar* json = jsc_value_is_undefined(value) ? nullptr : jsc_value_to_json(value, 0);
        std::string text = json != nullptr ? json : "null";
        g_free(json);
        g_object_unref(value);
        (*callback)(std::move(text));
      },
      new Done(std::move(done)));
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

// WindowOps

std::vector<WindowInfo> GtkShellApp::list() {
  std::vector<WindowInfo> all;
  for (const auto& [_, w] : windows_) all.push_back(describe(*w));
  return all;
}

Theme GtkShellApp::theme() {
  gboolean dark = FALSE;
  g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &dark, nullptr);
  return dark ? Theme::Dark : Theme::Light;
}

Result<void> GtkShellApp::create(const WindowSpec& spec) {
  WindowConfig config;
  config.label = spec.label;
  config.url = spec.url;
  config.title = spec.title;
  config.size = spec.innerSize;
  config.decorations = spec.decorations;
  config.backgroundColor = spec.backgroundColor;
  return openWindow(config);
}

#define TAVELUNE_WITH_WINDOW(label) \
  ShellWindow* w = find(label);     \
  if (w == nullptr) return fail("no window labelled \"" + (label) + "\"")

Result<void> GtkShellApp::focus(const std::string& label) {
  TAVELUNE_WITH_WINDOW(label);
  gtk_window_present(w->window);
  return {};
}

Result<void> GtkShellApp::setFullscreen(const std::string& label, bool fullscreen) {
  TAVELUNE_WITH_WINDOW(label);
  if (fullscreen) {
    gtk_window_fullscreen(w->window);
  } else {
    gtk_window_unfullscreen(w->window);
  }
  return {};
}

Result<void> GtkShellApp::show(const std::string& label) {
  TAVELUNE_WITH_WINDOW(label);
  gtk_widget_show_all(GTK_WIDGET(w->window));
  return {};
}

Result<void> GtkShellApp::close(const std::string& label) {
  TAVELUNE_WITH_WINDOW(label);
  // Later, not inside the page's own message handler.
  GtkWindow* window = w->window;
  g_object_ref(window);
  dispatch([window] {
    gtk_window_close(window);
    g_object_unref(window);
  });
  return {};
}

Result<void> GtkShellApp::hide(const std::string& label) {
  TAVELUNE_WITH_WINDOW(label);
  gtk_widget_hide(GTK_WIDGET(w->window));
  return {};
}

Result<void> GtkShellApp::setTitle(const std::string& label, const std::string& title) {
  TAVELUNE_WITH_WINDOW(label);
  gtk_window_set_title(w->window, title.c_str());
  return {};
}

Result<void> GtkShellApp::setSize(const std::string& label, Size size) {
  TAVELUNE_WITH_WINDOW(label);
  gtk_window_resize(w->window, size.width, size.height);
  return {};
}

Result<void> GtkShellApp::setPosition(const std::string& label, int x, int y) {
  TAVELUNE_WITH_WINDOW(label);
  gtk_window_move(w->window, x, y);
  return {};
}

Result<void> GtkShellApp::minimize(const std::string& label) {
  TAVELUNE_WITH_WINDOW(label);
  gtk_window_iconify(w->window);
  return {};
}

Result<void> GtkShellApp::maximize(const std::string& label) {
  TAVELUNE_WITH_WINDOW(label);
  gtk_window_maximize(w->window);
  return {};
}

#undef TAVELUNE_WITH_WINDOW

}  // namespace tavelune::shell::gtk
