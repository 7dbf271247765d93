// The GTK 3 + WebKitGTK 4.1 backend of the shell.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "../application.hpp"
#include "../bridge.hpp"
#include "childProcess.hpp"

namespace tavelune::shell::gtk {

class GtkShellApp;

struct ShellWindow {
  GtkShellApp* app = nullptr;
  std::string label;
  std::string token;  // the bridge token only this window's top-level page knows
  GtkWindow* window = nullptr;
  WebKitWebView* view = nullptr;
  WebKitUserContentManager* contentManager = nullptr;
  int reloadsAfterCrash = 0;
};

class GtkShellApp final : public App, public AppHandle, public WindowOps {
 public:
  static constexpr int kMaxReloadsAfterCrash = 3;
  static constexpr std::chrono::milliseconds kDrainLimit{2000};  // background tasks at exit

  static Result<std::unique_ptr<App>> create(Builder builder);
  ~GtkShellApp() override;

  // App
  int run() override;
  AppHandle& handle() override { return *this; }

  // AppHandle
  const AppConfig& config() const override { return config_; }
  const AssetTable& assets() const override { return assets_; }
  Launcher* launcher() override { return launcher_.get(); }
  TaskRuntime& runtime() override { return runtime_; }
  const std::filesystem::path& executableFolder() const override { return executableFolder_; }
  void dispatch(std::function<void()> task) override;
  void quit() override;
  WindowOps& windows() override { return *this; }
  void evaluate(const std::string& label, const std::string& body,
                std::function<void(Result<std::string>)> done) override;
  Result<void> saveScreenshot(const std::filesystem::path& file) override;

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
  Result<void> setPosition(const std::string& label, int x, int y) override;
  Result<void> minimize(const std::string& label) override;
  Result<void> maximize(const std::string& label) override;

  // Called from the toolkit's signal handlers.
  void activate();
  void shutdown();
  void windowDestroyed(ShellWindow* window);
  void emitWindowEvent(WindowEvent::Kind kind, const std::string& label, std::string text);
  BridgeReply bridgeMessage(ShellWindow& window, std::string_view message);
  void serveAsset(WebKitURISchemeRequest* request);
  void webProcessEnded(ShellWindow& window, WebKitWebProcessTerminationReason reason);

 protected:
  std::shared_ptr<void> stateOf(std::type_index type) override;

 private:
  explicit GtkShellApp(Builder builder);
  Result<void> init();
  Result<void> openWindow(const WindowConfig& config);
  ShellWindow* find(const std::string& label);
  std::string contentUrl(const std::string& url) const;
  void emitRunEvent(RunEvent event);

  AppConfig config_;
  AssetTable assets_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> states_;
  SetupHook setupHook_;
  RunEventHandler runEventHandler_;
  std::vector<WindowEventHandler> windowEventHandlers_;
  bool wantsLauncher_ = false;

  std::filesystem::path executableFolder_;
  std::unique_ptr<GioLauncher> launcher_;
  TaskRuntime runtime_;
  std::unique_ptr<Bridge> bridge_;

  GtkApplication* application_ = nullptr;
  WebKitWebContext* context_ = nullptr;
  WebKitSettings* settings_ = nullptr;
  GdkPixbuf* icon_ = nullptr;
  std::map<std::string, std::unique_ptr<ShellWindow>> windows_;
  bool activated_ = false;
  bool exitRequested_ = false;
  std::vector<guint> signalSources_;
};

}  // namespace tavelune::shell::gtk
