// Window operations the bridge drives, independent of the toolkit that implements them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "color.hpp"
#include "config.hpp"
#include "result.hpp"

namespace tavelune::shell {

// State of one window as list() reports it, a copy that does not follow later changes. The label
// is the key the other WindowOps calls take.
struct WindowInfo {
  std::string label;
  std::string title;
  bool visible = false;
  bool focused = false;
  bool fullscreen = false;
  bool decorated = true;
  Size innerSize;
  int x = 0;
  int y = 0;
};

/// A window a page asks for (the control room's output windows).
struct WindowSpec {
  std::string label;
  std::string url;
  std::string title;
  Size innerSize{800, 600};
  bool decorations = true;
  std::optional<Rgba> backgroundColor;
};

// Windows are named by label, not by pointer, so callers hold nothing that a closed window would
// leave dangling. The operations that can fail return Result<void>, which is nodiscard, so
// dropping an error draws a compiler warning.
class WindowOps {
 public:
  virtual ~WindowOps() = default;
  virtual std::vector<WindowInfo> list() = 0;
  virtual Theme theme() = 0;
  virtual Result<void> create(const WindowSpec& spec) = 0;
  virtual Result<void> focus(const std::string& label) = 0;
  virtual Result<void> setFullscreen(const std::string& label, bool fullscreen) = 0;
  virtual Result<void> show(const std::string& label) = 0;
  virtual Result<void> close(const std::string& label) = 0;
  virtual Result<void> hide(const std::string& label) = 0;
  virtual Result<void> setTitle(const std::string& label, const std::string& title) = 0;
  virtual Result<void> setSize(const std::string& label, Size size) = 0;
};

}  // namespace tavelune::shell
