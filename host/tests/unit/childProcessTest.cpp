// The GIO launcher with real processes (no display needed): lines, streams, end, kill.
#include "shell/gtk/childProcess.hpp"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace tavelune;
using Kind = shell::ChildEvent::Kind;
namespace fs = std::filesystem;

namespace {

/// Collects a child's events on a thread while the main context turns (it delivers the end).
std::vector<shell::ChildEvent> collect(std::shared_ptr<shell::ChildEventStream> events,
                                       std::chrono::seconds limit = std::chrono::seconds(10)) {
  // Written only by the reader thread until join(), so it needs no lock. next() waits for events,
  // which is why it can't run on this thread: the main context has to turn here for the end to be
  // delivered.
  std::vector<shell::ChildEvent> all;
  std::atomic<bool> done = false;
  std::thread reader([&] {
    while (auto e = events->next()) all.push_back(*e);
    done = true;
  });
  // A child that never ends makes the test fail after the limit instead of hanging it. The steady
  // clock is not moved by changes to the system time.
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done && std::chrono::steady_clock::now() < deadline)
    g_main_context_iteration(nullptr, FALSE),
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
  // On a timeout the reader may still be waiting in next(); closing the stream releases it, and
  // without that join() would never return.
  if (!done) events->close();
  reader.join();
  return all;
}

// Splits the events by stream. The order within one stream is kept, while the order between stdout
// and stderr is not fixed and so is not compared.
std::vector<std::string> textsOf(const std::vector<shell::ChildEvent>& events, Kind kind) {
  std::vector<std::string> texts;
  for (const auto& e : events) {
    if (e.kind == kind) texts.push_back(e.text);
  }
  return texts;
}

bool alive(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  // No entry under /proc: the process is gone and has been reaped.
  if (!stat) return false;
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The state letter stands two characters after the bracket that closes the name, as in "123
  // (sleep) S". The name may itself hold brackets, hence the search from the end. Z is a zombie,
  // which counts as not alive.
  return text[text.rfind(')') + 2] != 'Z';
}

TEST(GioLauncher, FindsExecutablesOnlyInItsFolder) {
  shell::gtk::GioLauncher launcher("/bin");
  auto sh = launcher.sidecar("sh");
  ASSERT_TRUE(sh) << sh.error();
  EXPECT_EQ(*sh, fs::path("/bin/sh"));
  auto missing = launcher.sidecar("tavelunelive-server");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "no executable tavelunelive-server in /bin");
  // With an empty folder even sh is not found; there is no fallback to a search elsewhere.
  EXPECT_FALSE(shell::gtk::GioLauncher("").sidecar("sh"));
}

TEST(GioLauncher, DeliversLinesInOrderThenTheExitStatus) {
  shell::gtk::GioLauncher launcher("/bin");
  auto spawned =
      launcher.spawn("/bin/sh", {"-c", "printf 'a\\nb\\n\\nc'; printf 'e1\\ne2\\n' >&2; exit 4"});
  ASSERT_TRUE(spawned) << spawned.error();
  const auto events = collect(spawned->events);
  // The empty line is kept, and "c" is delivered although no newline follows it.
  EXPECT_EQ(textsOf(events, Kind::Stdout), (std::vector<std::string>{"a", "b", "", "c"}));
  EXPECT_EQ(textsOf(events, Kind::Stderr), (std::vector<std::string>{"e1", "e2"}));
  ASSERT_FALSE(events.empty());
  // The end comes after the lines of both streams, so a reader that stops at it has missed no
  // output.
  const auto& last = events.back();
  EXPECT_EQ(last.kind, Kind::Terminated);
  EXPECT_EQ(last.exitCode, 4);
  // A child that exits by itself has a code and no signal.
  EXPECT_EQ(last.signal, std::nullopt);
  EXPECT_FALSE(last.killedOnRequest);
}

TEST(GioLauncher, PassesArgumentsAsGiven) {
  shell::gtk::GioLauncher launcher("/bin");
  // The "sh" after the script becomes $0, so the loop starts at --port. The brackets show where
  // each argument begins and ends: "with space" must arrive as one.
  auto spawned = launcher.spawn("/bin/sh", {"-c", "for a; do echo \"[$a]\"; done", "sh", "--port",
                                            "8080", "with space", "\xEF\xBF\xBD"});
  ASSERT_TRUE(spawned) << spawned.error();
  EXPECT_EQ(textsOf(collect(spawned->events), Kind::Stdout),
            (std::vector<std::string>{"[--port]", "[8080]", "[with space]", "[\xEF\xBF\xBD]"}));
}

TEST(GioLauncher, CutsOverlongLines) {
  shell::gtk::GioLauncher launcher("/bin");
  // Makes one line of 150000 letters x, ended by echo.
  auto spawned = launcher.spawn("/bin/sh", {"-c", "head -c 150000 /dev/zero | tr '\\0' x; echo"});
  ASSERT_TRUE(spawned) << spawned.error();
  const auto lines = textsOf(collect(spawned->events), Kind::Stdout);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].size(), shell::gtk::GioLauncher::kMaxLineBytes);
  // The long line is split rather than shortened: the three pieces add up to its full length.
  EXPECT_EQ(lines[0].size() + lines[1].size() + lines[2].size(), 150000u);
}

TEST(GioLauncher, KillEndsTheChildAtOnceAndSaysSo) {
  shell::gtk::GioLauncher launcher("/bin");
  // An ignored TERM stays ignored across exec, so a plain request to stop would not end this
  // child. exec also keeps the pid, so the kill hits the sleep itself and no grandchild is left
  // behind.
  auto spawned = launcher.spawn("/bin/sh", {"-c", "trap '' TERM; echo ready; exec sleep 600"});
  ASSERT_TRUE(spawned) << spawned.error();
  auto events = spawned->events;
  // Waiting for "ready" makes sure the trap is in place before the kill.
  auto first = events->next();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->text, "ready");
  const int pid = spawned->child->pid();
  ASSERT_GT(pid, 0);
  EXPECT_TRUE(alive(pid));
  spawned->child->kill();
  EXPECT_FALSE(alive(pid));  // reaped before kill() returned
  // The stream can still be read after kill(), and the end arrives through it as usual.
  const auto rest = collect(events);
  ASSERT_FALSE(rest.empty());
  EXPECT_EQ(rest.back().kind, Kind::Terminated);
  EXPECT_EQ(rest.back().signal, SIGKILL);
  EXPECT_TRUE(rest.back().killedOnRequest);
  spawned->child->kill();  // again: nothing happens
}

TEST(GioLauncher, KillingAChildThatEndedByItselfChangesNothing) {
  shell::gtk::GioLauncher launcher("/bin");
  auto spawned = launcher.spawn("/bin/sh", {"-c", "exit 0"});
  ASSERT_TRUE(spawned) << spawned.error();
  // Reads up to the end first, so the kill() below meets a child that is already gone.
  const auto events = collect(spawned->events);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().exitCode, 0);
  spawned->child->kill();
}

TEST(GioLauncher, SpawnRefusalIsAnError) {
  shell::gtk::GioLauncher launcher("/bin");
  // A program that cannot be started is reported by spawn() itself, not as an event on a stream.
  auto spawned = launcher.spawn("/nonexistent/tavelunelive-server", {});
  ASSERT_FALSE(spawned);
  EXPECT_FALSE(spawned.error().empty());
}

}  // namespace
