/*
 * Checks the host's permission table directly, without the bridge. check() takes a window label,
 * whether the window shows the host's own content, and a command, and succeeds only if a grant
 * covers all three. Most tests walk allCommands(), so a new command is checked as soon as it is
 * listed there. Process commands are a case apart: no grant can open them.
 */
#include "shell/permissions.hpp"

#include <gtest/gtest.h>

#include "app/hostConfig.hpp"

using namespace tavelune;
using shell::Command;
using shell::CommandKind;

namespace {

// Shared by the tests below, which is fine because it is const.
const shell::PermissionTable kTable = host::hostPermissions();

TEST(Permissions, MainGetsTheDefaultSetAndTheFourWindowChanges) {
  for (const auto& info : shell::allCommands()) {
    // Worked out from the kind, so a new read-only command is expected to be granted to main,
    // while a new command of another kind is expected to be refused until it is named here.
    const bool expected =
        info.kind == CommandKind::ReadOnly || info.command == Command::WindowCreate ||
        info.command == Command::WindowFocus || info.command == Command::WindowSetFullscreen ||
        info.command == Command::WindowShow;
    EXPECT_EQ(static_cast<bool>(kTable.check("main", true, info.command)), expected) << info.name;
  }
}

TEST(Permissions, CommandsOutsideTheGrantAreRefusedForMain) {
  for (auto command : {Command::WindowClose, Command::WindowSetSize, Command::WindowSetTitle,
                       Command::WindowHide}) {
    auto r = kTable.check("main", true, command);
    ASSERT_FALSE(r) << shell::commandInfo(command).name;
    EXPECT_EQ(r.error(),
              std::string(shell::commandInfo(command).name) + " is not allowed in window \"main\"");
  }
}

TEST(Permissions, EveryCommandIsRefusedForAnOutputWindow) {
  for (const auto& info : shell::allCommands()) {
    EXPECT_FALSE(kTable.check("output-main", true, info.command)) << info.name;
    // Refused with and without own content, so it is the label that has no grant.
    EXPECT_FALSE(kTable.check("output-stage", false, info.command)) << info.name;
  }
}

TEST(Permissions, ProcessCommandsAreRefusedEverywhere) {
  // Counted so that the test can't pass by skipping the whole table.
  int processCommands = 0;
  for (const auto& info : shell::allCommands()) {
    if (info.kind != CommandKind::Process) continue;
    ++processCommands;
    // main has a grant and the others have none, yet the message is the same: the process rule is
    // applied whatever the window.
    for (const char* window : {"main", "output-main", "anything"}) {
      auto r = kTable.check(window, true, info.command);
      ASSERT_FALSE(r) << info.name << " in " << window;
      EXPECT_EQ(r.error(), std::string(info.name) + " is not available to pages");
    }
  }
  EXPECT_EQ(processCommands, 5);  // open, execute, spawn, kill, write to standard input
}

TEST(Permissions, MainShowingOtherContentGetsNothing) {
  for (const auto& info : shell::allCommands())
    EXPECT_FALSE(kTable.check("main", false, info.command)) << info.name;
}

TEST(Permissions, ATableGrantingAProcessCommandIsRejected) {
  // WindowList is a valid entry; the message must name the one that is not.
  shell::PermissionTable bad{
      {shell::Grant{"main", true, {Command::WindowList, Command::ProcessSpawn}}}};
  EXPECT_NE(bad.validate().find("process.spawn"), std::string::npos);
  // And even if used, the check still refuses it.
  EXPECT_FALSE(bad.check("main", true, Command::ProcessSpawn));
  EXPECT_TRUE(kTable.validate().empty());
}

TEST(Permissions, CommandNamesRoundTrip) {
  for (const auto& info : shell::allCommands()) {
    auto found = shell::commandByName(info.name);
    ASSERT_TRUE(found) << info.name;
    // This would also catch two commands sharing a name, since a lookup can return only one of
    // them.
    EXPECT_EQ(*found, info.command);
  }
  EXPECT_FALSE(shell::commandByName("window.destroyEverything"));
}

}  // namespace
