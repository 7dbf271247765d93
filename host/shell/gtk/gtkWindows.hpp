// The backend's windows: each a GTK window around one web view with the host marker and its
// bridge, built from a WindowConfig; the WindowOps the bridge drives; crashed web content
// reloaded a bounded number of times.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "../application.hpp"
#include "../bridge.hpp"

namespace tavelune::shell::gtk {

class GtkWindows;

struct ShellWindow {
  GtkWindows* owner = nullptr;
  std::string label;
  std::string token;  // the bridge token only this window's top-level page knows
  GtkWindow* window = nullptr;
  WebKitWebView* view = nullptr;
  WebKitUserContentManager* contentManager = nullptr;
  int reloadsAfterCrash = 0;
};

class GtkWindows final : public WindowOps {
 public:
  static constexpr int kMaxReloadsAfterCrash = 3;

  /// What the windows tell the application about.
  struct Listener {
    std::function<void(WindowEvent::Kind, const std::string& label, std::string text)> event;
    std::function<void()> lastWindowGone;
  };

  /// `config`, `application` and `context` outlive the windows.
  GtkWindows(const AppConfig& config, GtkApplication* application, WebKitWebContext* context,
             Listener listener);
  ~GtkWindows() override;
  GtkWindows(const GtkWindows&) = delete;
  GtkWindows& operator=(const GtkWindows&) = delete;

  Result<void> open(const WindowConfig& config);
  /// Destroys every window still open (at the end of the run loop).
  void destroyAll();
  void evaluate(const std::string& label, const std::string& body,
                std::function<void(Result<std::string>)> done);

  // WindowOps
  std::vector<WindowInfo> list() override;
  Theme theme() override;
  Result<void> create(const WindowSpec& spec) override;
  Result<void> focus(const std::string& label) override;
  Result<void> setFullscreen(const std::string& label, bool fullscreen) override;
  Result<void> show(const std::string& label) override;
  Result<void> close(const std::string& label) override;
  Result<void> hide(const std::string& label) override;
  Result<void> setTitle(const std::string& label, const std::string& title) override;
  Result<void> setSize(const std::string& label, Size size) override;

  // Called from the toolkit's signal handlers.
  void destroyed(ShellWindow* window);
  void emit(WindowEvent::Kind kind, const std::string& label, std::string text);
  BridgeReply bridgeMessage(ShellWindow& window, std::string_view message);
  void webProcessEnded(ShellWindow& window, WebKitWebProcessTerminationReason reason);

 private:
  ShellWindow* find(const std::string& label);
  Result<ShellWindow*> named(const std::string& label);
  std::string contentUrl(const std::string& url) const;

  const AppConfig& config_;
  GtkApplication* application_;
  WebKitWebContext* context_;
  WebKitSettings* settings_;
  Listener listener_;
  Bridge bridge_;
  std::map<std::string, std::unique_ptr<ShellWindow>> windows_;
};

}  // namespace tavelune::shell::gtk
