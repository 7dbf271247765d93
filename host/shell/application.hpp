// The webview application shell: an application built from a configuration and an embedded
// asset table, with a state store, a set-up hook, run-loop events, window events and an
// optional child-process launcher. Platform-neutral; a backend provides Builder::build().
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "assets.hpp"
#include "config.hpp"
#include "process.hpp"
#include "result.hpp"
#include "taskRuntime.hpp"
#include "windows.hpp"

namespace tavelune::shell {

enum class RunEvent {
  Ready,          // the run loop runs; the configured windows exist and the set-up hook has run
  ExitRequested,  // quit was asked for, or the last window is closing (cannot be vetoed)
  Exit,           // the run loop is ending
};

struct WindowEvent {
  enum class Kind {
    Created,
    PageTitleChanged,
    LoadFinished,
    LoadFailed,
    WebProcessEnded,
    Destroyed
  };
  Kind kind = Kind::Created;
  std::string label;
  std::string text;  // the title, the address loaded, or the error
};

/// Optional components an application registers.
enum class Component { ChildProcessLauncher };

class AppHandle {
 public:
  virtual ~AppHandle() = default;

  virtual const AppConfig& config() const = 0;
  virtual const AssetTable& assets() const = 0;
  /// The child-process launcher, or nullptr when the component was not registered.
  virtual Launcher* launcher() = 0;
  virtual TaskRuntime& runtime() = 0;
  /// The folder of the running executable.
  virtual const std::filesystem::path& executableFolder() const = 0;

  /// Runs `task` on the main (user-interface) thread.
  virtual void dispatch(std::function<void()> task) = 0;
  /// Runs `task` on the main thread once `delay` has passed, if the run loop still runs then.
  virtual void dispatchAfter(std::chrono::milliseconds delay, std::function<void()> task) = 0;
  /// Ends the run loop (the same path as the Quit menu item).
  virtual void quit() = 0;

  virtual WindowOps& windows() = 0;
  /// Runs `body` as an async function in the window's top-level page, with the shell's
  /// privileges (pages cannot reach this); the result comes back as JSON text.
  virtual void evaluate(const std::string& label, const std::string& body,
                        std::function<void(Result<std::string>)> done) = 0;
  /// Writes a PNG picture of the whole screen.
  virtual Result<void> saveScreenshot(const std::filesystem::path& file) = 0;

  template <class T>
  std::shared_ptr<T> state() {
    return std::static_pointer_cast<T>(stateOf(std::type_index(typeid(T))));
  }

 protected:
  virtual std::shared_ptr<void> stateOf(std::type_index type) = 0;
};

class App {
 public:
  virtual ~App() = default;
  /// Runs the loop until the last window has closed or quit; the process's exit status.
  virtual int run() = 0;
  virtual AppHandle& handle() = 0;
};

using SetupHook = std::function<Result<void>(AppHandle&)>;
using RunEventHandler = std::function<void(AppHandle&, RunEvent)>;
using WindowEventHandler = std::function<void(AppHandle&, const WindowEvent&)>;

class Builder {
 public:
  /// An application with the shell's defaults: no component, no state, no hooks.
  static Builder withDefaults() { return Builder(); }

  Builder& component(Component c) {
    components.push_back(c);
    return *this;
  }
  template <class T>
  Builder& manage(std::shared_ptr<T> value) {
    states[std::type_index(typeid(T))] = std::move(value);
    return *this;
  }
  Builder& setup(SetupHook hook) {
    setupHook = std::move(hook);
    return *this;
  }
  Builder& onRunEvent(RunEventHandler handler) {
    runEventHandler = std::move(handler);
    return *this;
  }
  Builder& onWindowEvent(WindowEventHandler handler) {
    windowEventHandlers.push_back(std::move(handler));
    return *this;
  }
  Builder& configure(AppConfig c) {
    appConfig = std::move(c);
    return *this;
  }
  Builder& assets(AssetTable table) {
    assetTable = table;
    return *this;
  }

  /// Checks the configuration and sets up the toolkit; an error when either fails.
  Result<std::unique_ptr<App>> build();

  std::vector<Component> components;
  std::unordered_map<std::type_index, std::shared_ptr<void>> states;
  SetupHook setupHook;
  RunEventHandler runEventHandler;
  std::vector<WindowEventHandler> windowEventHandlers;
  AppConfig appConfig;
  AssetTable assetTable;
};

/// The configuration's problems (labels, sizes, grants); empty when it is sound.
std::string validateConfig(const AppConfig& config);

}  // namespace tavelune::shell
