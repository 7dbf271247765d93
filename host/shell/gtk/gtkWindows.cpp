#include "gtkWindows.hpp"

#include <cstdio>

#include "../hostMarker.hpp"
#include "../url.hpp"
#include "menus.hpp"

namespace tavelune::shell::gtk {
namespace {

ShellWindow* windowOf(gpointer data) { return static_cast<ShellWindow*>(data); }

gboolean onScriptMessage(WebKitUserContentManager*, JSCValue* value,
                         WebKitScriptMessageReply* reply, gpointer data) {
  ShellWindow* window = windowOf(data);
  gchar* text = jsc_value_to_json(value, 0);
  const BridgeReply answer = window->owner->bridgeMessage(*window, text != nullptr ? text : "");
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
  windowOf(data)->owner->emit(WindowEvent::Kind::PageTitleChanged, windowOf(data)->label,
                              title != nullptr ? title : "");
}

void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  if (event != WEBKIT_LOAD_FINISHED) return;
  const gchar* uri = webkit_web_view_get_uri(view);
  windowOf(data)->owner->emit(WindowEvent::Kind::LoadFinished, windowOf(data)->label,
                              uri ? uri : "");
}

gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer data) {
  windowOf(data)->owner->emit(
      WindowEvent::Kind::LoadFailed, windowOf(data)->label,
      std::string(uri ? uri : "") + ": " + (error ? error->message : "failed"));
  return FALSE;  // let the web view show its error page
}

void onWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                            gpointer data) {
  windowOf(data)->owner->webProcessEnded(*windowOf(data), reason);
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
  windowOf(data)->owner->destroyed(windowOf(data));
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

/// Sizes, minimum and maximum are the web view's: the menu bar's height comes on top.
void applyGeometry(GtkWindow* window, const WindowConfig& config, int menuHeight) {
  gtk_window_set_default_size(window, config.size.width, config.size.height + menuHeight);
  if (!config.minSize && !config.maxSize) return;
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
  gtk_window_set_geometry_hints(window, nullptr, &geometry, static_cast<GdkWindowHints>(hints));
}

WindowInfo describe(const ShellWindow& w) {
  WindowInfo info;
  info.label = w.label;
  const gchar* title = gtk_window_get_title(w.window);
  info.title = title != nullptr ? title : "";
  info.visible = gtk_widget_get_visible(GTK_WIDGET(w.window));
  info.focused = gtk_window_is_active(w.window);
  if (GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(w.window))) {
    info.fullscreen = (gdk_window_get_state(gdk) & GDK_WINDOW_STATE_FULLSCREEN) != 0;
  }
  info.decorated = gtk_window_get_decorated(w.window);
  info.innerSize = {gtk_widget_get_allocated_width(GTK_WIDGET(w.view)),
                    gtk_widget_get_allocated_height(GTK_WIDGET(w.view))};
  if (info.innerSize.width <= 1 || info.innerSize.height <= 1) {
    gtk_window_get_size(w.window, &info.innerSize.width, &info.innerSize.height);
  }
  gtk_window_get_position(w.window, &info.x, &info.y);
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

GtkWindows::GtkWindows(const AppConfig& config, GtkApplication* application,
                       WebKitWebContext* context, Listener listener)
    : config_(config),
      application_(application),
      context_(context),
      settings_(webkit_settings_new()),
      listener_(std::move(listener)),
      bridge_(config_, *this) {}

GtkWindows::~GtkWindows() { g_clear_object(&settings_); }

std::string GtkWindows::contentUrl(const std::string& url) const {
  if (parseUrl(url)) return url;
  std::string base = config_.devUrl.empty() ? std::string(kAssetOrigin) + "/" : config_.devUrl;
  if (base.back() != '/') base.push_back('/');
  return base + (url.starts_with('/') ? url.substr(1) : url);
}

Result<void> GtkWindows::open(const WindowConfig& config) {
  if (find(config.label) != nullptr)
    return fail("a window labelled \"" + config.label + "\" already exists");
  auto owned = std::make_unique<ShellWindow>();
  ShellWindow* w = owned.get();
  w->owner = this;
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
  applyGeometry(w->window, config, menuHeight);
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
  emit(WindowEvent::Kind::Created, config.label, contentUrl(config.url));
  return {};
}

void GtkWindows::destroyAll() {
  std::vector<GtkWidget*> open;
  for (auto& [_, w] : windows_) open.push_back(GTK_WIDGET(w->window));
  for (GtkWidget* w : open) gtk_widget_destroy(w);
}

void GtkWindows::destroyed(ShellWindow* window) {
  auto it = windows_.find(window->label);
  if (it == windows_.end() || it->second.get() != window) return;
  g_signal_handlers_disconnect_by_data(window->contentManager, window);
  g_signal_handlers_disconnect_by_data(window->view, window);
  const std::string label = window->label;
  windows_.erase(it);
  emit(WindowEvent::Kind::Destroyed, label, {});
  if (windows_.empty() && listener_.lastWindowGone) listener_.lastWindowGone();
}

void GtkWindows::emit(WindowEvent::Kind kind, const std::string& label, std::string text) {
  if (listener_.event) listener_.event(kind, label, std::move(text));
}

void GtkWindows::webProcessEnded(ShellWindow& window, WebKitWebProcessTerminationReason reason) {
  emit(WindowEvent::Kind::WebProcessEnded, window.label, terminationText(reason));
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API ||
      window.reloadsAfterCrash >= kMaxReloadsAfterCrash)
    return;
  ++window.reloadsAfterCrash;
  std::fprintf(stderr, "%sweb content of window \"%s\" %s; reloading\n", config_.logPrefix.c_str(),
               window.label.c_str(), terminationText(reason));
  webkit_web_view_reload(window.view);
}

ShellWindow* GtkWindows::find(const std::string& label) {
  auto it = windows_.find(label);
  return it == windows_.end() ? nullptr : it->second.get();
}

Result<ShellWindow*> GtkWindows::named(const std::string& label) {
  if (ShellWindow* w = find(label)) return w;
  return fail("no window labelled \"" + label + "\"");
}

BridgeReply GtkWindows::bridgeMessage(ShellWindow& window, std::string_view message) {
  const gchar* uri = webkit_web_view_get_uri(window.view);
  const BridgeCaller caller{window.label, uri != nullptr ? uri : "", window.token};
  return bridge_.handle(caller, message);
}

void GtkWindows::evaluate(const std::string& label, const std::string& body,
                          std::function<void(Result<std::string>)> done) {
  auto w = named(label);
  if (!w) return done(fail(w.error()));
  using Done = std::function<void(Result<std::string>)>;
  webkit_web_view_call_async_javascript_function(
      (*w)->view, body.c_str(), static_cast<gssize>(body.size()), nullptr, nullptr, nullptr,
      nullptr,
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

// WindowOps

std::vector<WindowInfo> GtkWindows::list() {
  std::vector<WindowInfo> all;
  for (const auto& [_, w] : windows_) all.push_back(describe(*w));
  return all;
}

Theme GtkWindows::theme() {
  gboolean dark = FALSE;
  g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &dark, nullptr);
  return dark ? Theme::Dark : Theme::Light;
}

Result<void> GtkWindows::create(const WindowSpec& spec) {
  WindowConfig config;
  config.label = spec.label;
  config.url = spec.url;
  config.title = spec.title;
  config.size = spec.innerSize;
  config.decorations = spec.decorations;
  config.backgroundColor = spec.backgroundColor;
  return open(config);
}

Result<void> GtkWindows::focus(const std::string& label) {
  auto w = named(label);
  if (!w) return fail(w.error());
  gtk_window_present((*w)->window);
  return {};
}

Result<void> GtkWindows::setFullscreen(const std::string& label, bool fullscreen) {
  auto w = named(label);
  if (!w) return fail(w.error());
  if (fullscreen) {
    gtk_window_fullscreen((*w)->window);
  } else {
    gtk_window_unfullscreen((*w)->window);
  }
  return {};
}

Result<void> GtkWindows::show(const std::string& label) {
  auto w = named(label);
  if (!w) return fail(w.error());
  gtk_widget_show_all(GTK_WIDGET((*w)->window));
  return {};
}

Result<void> GtkWindows::close(const std::string& label) {
  auto w = named(label);
  if (!w) return fail(w.error());
  // Later, not inside the page's own message handler.
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer window) -> gboolean {
        gtk_window_close(GTK_WINDOW(window));
        return G_SOURCE_REMOVE;
      },
      g_object_ref((*w)->window), g_object_unref);
  return {};
}

Result<void> GtkWindows::hide(const std::string& label) {
  auto w = named(label);
  if (!w) return fail(w.error());
  gtk_widget_hide(GTK_WIDGET((*w)->window));
  return {};
}

Result<void> GtkWindows::setTitle(const std::string& label, const std::string& title) {
  auto w = named(label);
  if (!w) return fail(w.error());
  gtk_window_set_title((*w)->window, title.c_str());
  return {};
}

Result<void> GtkWindows::setSize(const std::string& label, Size size) {
  auto w = named(label);
  if (!w) return fail(w.error());
  gtk_window_resize((*w)->window, size.width, size.height);
  return {};
}

}  // namespace tavelune::shell::gtk
