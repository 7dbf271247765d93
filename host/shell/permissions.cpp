#include "permissions.hpp"

#include <algorithm>
#include <array>
#include <set>

namespace tavelune::shell {
namespace {

using enum Command;
constexpr auto R = CommandKind::ReadOnly;
constexpr auto W = CommandKind::WindowChange;
constexpr auto P = CommandKind::Process;

constexpr std::array kCommands{
    CommandInfo{AppName, "app.name", R},
    CommandInfo{AppVersion, "app.version", R},
    CommandInfo{WindowList, "window.list", R},
    CommandInfo{WindowTitle, "window.title", R},
    CommandInfo{WindowInnerSize, "window.innerSize", R},
    CommandInfo{WindowOuterPosition, "window.outerPosition", R},
    CommandInfo{WindowTheme, "window.theme", R},
    CommandInfo{WindowCreate, "window.create", W},
    CommandInfo{WindowFocus, "window.focus", W},
    CommandInfo{WindowSetFullscreen, "window.setFullscreen", W},
    CommandInfo{WindowShow, "window.show", W},
    CommandInfo{WindowClose, "window.close", W},
    CommandInfo{WindowHide, "window.hide", W},
    CommandInfo{WindowSetTitle, "window.setTitle", W},
    CommandInfo{WindowSetSize, "window.setSize", W},
    CommandInfo{ProcessOpen, "process.open", P},
    CommandInfo{ProcessExecute, "process.execute", P},
    CommandInfo{ProcessSpawn, "process.spawn", P},
    CommandInfo{ProcessKill, "process.kill", P},
    CommandInfo{ProcessWriteStdin, "process.writeStdin", P},
};

constexpr bool inEnumOrder() {
  for (std::size_t i = 0; i < kCommands.size(); ++i) {
    if (static_cast<std::size_t>(kCommands[i].command) != i) return false;
  }
  return true;
}
static_assert(inEnumOrder(), "kCommands must list the commands in the order of the enum");

}  // namespace

std::span<const CommandInfo> allCommands() { return kCommands; }

std::optional<Command> commandByName(std::string_view name) {
  for (const auto& info : kCommands) {
    if (info.name == name) return info.command;
  }
  return std::nullopt;
}

const CommandInfo& commandInfo(Command command) {
  return kCommands[static_cast<std::size_t>(command)];
}

std::vector<Command> defaultCommandSet() {
  std::vector<Command> set;
  for (const auto& info : kCommands) {
    if (info.kind == CommandKind::ReadOnly) set.push_back(info.command);
  }
  return set;
}

Result<void> PermissionTable::check(std::string_view window, bool ownContent,
                                    Command command) const {
  const auto& info = commandInfo(command);
  if (info.kind == CommandKind::Process) {
    return fail(std::string(info.name) + " is not available to pages");
  }
  for (const auto& grant : grants) {
    if (grant.window != window) continue;
    if (grant.ownContentOnly && !ownContent) continue;
    if (std::find(grant.commands.begin(), grant.commands.end(), command) != grant.commands.end()) {
      return {};
    }
  }
  return fail(std::string(info.name) + " is not allowed in window \"" + std::string(window) + "\"");
}

std::string PermissionTable::validate() const {
  std::set<std::string> seen;
  for (const auto& grant : grants) {
    if (!seen.insert(grant.window).second) return "window \"" + grant.window + "\" has two grants";
    for (auto command : grant.commands) {
      if (commandInfo(command).kind == CommandKind::Process) {
        return "window \"" + grant.window + "\" is granted " +
               std::string(commandInfo(command).name) + ", a process command";
      }
    }
  }
  return {};
}

}  // namespace tavelune::shell
