// The GTK 3 + WebKitGTK 4.1 backend of the shell: its life cycle. The toolkit and the one web
// context are set up at build time; the run loop opens the configured windows (gtkWindows.hpp)
// and runs the set-up hook, and reports its run events; at its end the windows are destroyed
// and background tasks drained.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "../application.hpp"
#include "childProcess.hpp"
#include "gtkWindows.hpp"

namespace tavelune::shell::gtk {

class GtkShellApp final : public App, public AppHandle {
 public:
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
  void dispatchAfter(std::chrono::milliseconds delay, std::function<void()> task) override;
  void quit() override;
  WindowOps& windows() override { return *windows_; }
  void evaluate(const std::string& label, const std::string& body,
                std::function<void(Result<std::string>)> done) override;
  Result<void> saveScreenshot(const std::filesystem::path& file) override;

 protected:
  std::shared_ptr<void> stateOf(std::type_index type) override;

 private:
  explicit GtkShellApp(Builder builder);
  Result<void> init();
  void initWebContext();
  void addAppActions();
  void activate();
  void emitRunEvent(RunEvent event);
  void emitWindowEvent(WindowEvent::Kind kind, const std::string& label, std::string text);
  void lastWindowGone();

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

  GtkApplication* application_ = nullptr;
  WebKitWebContext* context_ = nullptr;
  GdkPixbuf* icon_ = nullptr;
  std::unique_ptr<GtkWindows> windows_;
  bool activated_ = false;
  bool exitRequested_ = false;
  std::vector<guint> signalSources_;
};

}  // namespace tavelune::shell::gtk
