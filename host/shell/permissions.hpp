// The shell's page-callable commands and the per-window grants that let a page call them.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "result.hpp"

namespace tavelune::shell {

enum class CommandKind {
  ReadOnly,      // queries and bookkeeping: the default set
  WindowChange,  // operations that create or change windows: granted one by one
  Process,       // the child-process launcher's commands: never granted to a page
};

enum class Command {
  // Read-only (the default set).
  AppName,
  AppVersion,
  WindowList,
  WindowTitle,
  WindowInnerSize,
  WindowOuterPosition,
  WindowTheme,
  // Window changes.
  WindowCreate,
  WindowFocus,
  WindowSetFullscreen,
  WindowShow,
  WindowClose,
  WindowHide,
  WindowSetTitle,
  WindowSetSize,
  // Child processes.
  ProcessOpen,
  ProcessExecute,
  ProcessSpawn,
  ProcessKill,
  ProcessWriteStdin,
};

struct CommandInfo {
  Command command;
  std::string_view name;  // what a page passes, e.g. "window.create"
  CommandKind kind;
};

std::span<const CommandInfo> allCommands();
std::optional<Command> commandByName(std::string_view name);
const CommandInfo& commandInfo(Command command);

/// Every read-only command: the default set a grant starts from.
std::vector<Command> defaultCommandSet();

/// Who may call what. A grant names one window and, when `ownContentOnly`, applies only while
/// that window shows the application's own content (the embedded client, or the development
/// server in a development build).
struct Grant {
  std::string window;
  bool ownContentOnly = true;
  std::vector<Command> commands;
};

struct PermissionTable {
  std::vector<Grant> grants;

  /// Allowed, or the refusal's text. Process commands are refused whatever the grants say.
  Result<void> check(std::string_view window, bool ownContent, Command command) const;
  /// Grants that name a process command or a window twice; empty when the table is sound.
  std::string validate() const;
};

}  // namespace tavelune::shell
