// The host under a display, through the test probe (tests/probe/): a test bundle folder holds
// the probe, and beside it a stand-in server script, the real server, or nothing.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Each probe script below starts by waiting for this title on the window labelled main, so it has
// to agree with the title the host gives that window.
constexpr const char* kTitle = "TaveluneLive — Régie";
constexpr const char* kBundleId = "fr.tavelune.live";
// Beginnings of the host's console lines. They are matched at the start of a line, and tests add
// the expected ending, as in kStopped + "exit code 3, no signal".
const std::string kStopped = "[tavelunelive] server stopped: ";
const std::string kFailed = "[tavelunelive] local server failed to start: ";
const std::string kRestarting = "[tavelunelive] restarting the server in ";
const std::string kGivenUp = "[tavelunelive] the server stopped ";

// std::getline also yields a last line that has no line feed, which the partial-line check in the
// echo test relies on, and adds no empty line after a final line feed.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

long countStarting(const std::vector<std::string>& lines, const std::string& prefix) {
  return std::count_if(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

/// Index of the first line starting with `prefix`, or -1.
long indexStarting(const std::vector<std::string>& lines, const std::string& prefix) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind(prefix, 0) == 0) return static_cast<long>(i);
  }
  // Callers that index with the result first assert that the line is there, since -1 cast to
  // std::size_t would be far out of range.
  return -1;
}

std::vector<std::string> starting(const std::vector<std::string>& lines,
                                  const std::string& prefix) {
  std::vector<std::string> found;
  for (const auto& l : lines) {
    if (l.rfind(prefix, 0) == 0) found.push_back(l);
  }
  return found;
}

/// Latin-1 é (0xE9) as the host shows it in text: U+FFFD.
std::string lossy(std::string bytes) {
  // The search resumes three bytes on, past the U+FFFD just written. For T\xE9l\xE9 the byte at 1
  // becomes bytes 1 to 3, the search goes on at 4 and finds the second one at 5.
  for (auto at = bytes.find('\xE9'); at != std::string::npos; at = bytes.find('\xE9', at + 3))
    bytes.replace(at, 1, "\xEF\xBF\xBD");
  return bytes;
}

std::vector<std::string> numbered(const std::string& prefix, int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) lines.push_back(prefix + std::to_string(i));
  return lines;
}

/// Alive means present and not a zombie.
bool processAlive(int pid) {
  // A /proc entry that cannot be opened counts as not alive; this is also the outcome for a pid of
  // -1, so tests check first that the pid is positive.
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  if (!stat) return false;
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The program name sits in parentheses and may itself hold a closing one, so the last one is
  // searched. In "1234 (sh) S" it is at 8 and the state letter at 10; Z marks a zombie, which has
  // ended but was not yet waited for.
  const auto close = text.rfind(')');
  return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
}

int readPid(const fs::path& file) {
  std::ifstream in(file);
  // Stays -1 when the file is missing or empty, and becomes 0 when it holds no number, so a caller
  // takes a value above 0 as the sign of a pid.
  int pid = -1;
  in >> pid;
  return pid;
}

// What is left of a finished run: the status, both streams as raw text for searches and dumps, and
// the same text cut into lines for the matching helpers. The status stays -1 when the program
// could not be started.
struct ProbeRun {
  int status = -1;
  std::string out;
  std::string err;
  std::vector<std::string> outLines;
  std::vector<std::string> errLines;
};

/// A bundle folder of its own per test: bin/ with the probe, Resources/web, a clean XDG home.
class BundleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = fs::path(TAVELUNE_TEST_BUNDLES) /
            (std::string(info->test_suite_name()) + "." + info->name());
    // Cleared at the start and not at the end, so the folder of the last run, screenshots
    // included, stays there to be looked at.
    fs::remove_all(root_);
    bin_ = root_ / "TaveluneLive" / "bin";
    resources_ = root_ / "TaveluneLive" / "Resources";
    fs::create_directories(bin_);
    fs::create_directories(resources_ / "web");
    placeExecutable(TAVELUNE_PROBE, bin_ / "tavelunelive-probe");
    dataHome_ = root_ / "xdg-data";
    fs::create_directories(root_ / "xdg-cache");  // as in a user's session (Mesa warns otherwise)
    // Started from a folder of its own, so that a file made relative to it is seen.
    cwd_ = root_ / "cwd";
    fs::create_directories(cwd_);
    fs::create_directories(root_ / "tmp");
    // Applied on top of the inherited environment by runProgram. The XDG and TMPDIR entries point
    // the host's files below root_, the memory backend keeps GSettings away from the user's own
    // settings, and NO_AT_BRIDGE stops GTK from going for the accessibility bus.
    env_ = {{"XDG_DATA_HOME", dataHome_.string()},
            {"XDG_CACHE_HOME", (root_ / "xdg-cache").string()},
            {"XDG_CONFIG_HOME", (root_ / "xdg-config").string()},
            {"TMPDIR", (root_ / "tmp").string()},
            {"GSETTINGS_BACKEND", "memory"},
            {"NO_AT_BRIDGE", "1"}};
  }

  /// Moves the bundle into `folder` (under the test's root).
  void moveBundleInto(const fs::path& folder) {
    fs::create_directories(root_ / folder);
    // A rename takes along whatever was already put in bin/, so placeStandIn may come before this
    // call; the two paths below must then be pointed at the new place.
    fs::rename(root_ / "TaveluneLive", root_ / folder / "TaveluneLive");
    bin_ = root_ / folder / "TaveluneLive" / "bin";
    resources_ = root_ / folder / "TaveluneLive" / "Resources";
  }

  void placeExecutable(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    fs::create_hard_link(from, to, ec);  // a link, not a copy: /proc/self/exe names this folder
    // Hard links cannot cross file systems, so a build folder on another one falls back to a copy;
    // /proc/self/exe names this folder then too.
    if (ec) fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    // Mode 0755. After a hard link this changes the source file's mode as well, because both names
    // share one inode.
    fs::permissions(to, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  }

  /// `once`: only its first run does what `mode` says; restarts wait to be killed.
  void placeStandIn(const std::string& mode, bool once = false) {
    fs::copy_file(TAVELUNE_STAND_IN, bin_ / "tavelunelive-server",
                  fs::copy_options::overwrite_existing);
    fs::permissions(bin_ / "tavelunelive-server", fs::perms::owner_all);
    env_["STANDIN_MODE"] = mode;
    env_["STANDIN_PIDFILE"] = (root_ / "stand-in.pid").string();
    env_["STANDIN_ARGSFILE"] = (root_ / "stand-in.args").string();
    if (once) env_["STANDIN_ONCE_FILE"] = (root_ / "stand-in.once").string();
  }

  ProbeRun runProbe(const std::vector<std::string>& steps) {
    // The time limit goes ahead of the steps. Each step is one whole argument, spaces included, so
    // "sleep 300" reaches the probe as a single string.
    std::vector<std::string> args{"--timeout", "45"};
    args.insert(args.end(), steps.begin(), steps.end());
    return runProgram(bin_ / "tavelunelive-probe", args);
  }

  /// Runs a program of the bundle to its end; `whileRunning` is called once it has started.
  ProbeRun runProgram(const fs::path& program, const std::vector<std::string>& args,
                      const std::function<void(GSubprocess*)>& whileRunning = {}) {
    GSubprocessLauncher* launcher = g_subprocess_launcher_new(static_cast<GSubprocessFlags>(
        G_SUBPROCESS_FLAGS_STDOUT_PIPE | G_SUBPROCESS_FLAGS_STDERR_PIPE));
    for (const auto& [name, value] : env_)
      g_subprocess_launcher_setenv(launcher, name.c_str(), value.c_str(), TRUE);
    // Comes after the settings, so a name in unset_ ends up absent even if env_ or the inherited
    // environment has it.
    for (const auto& name : unset_) g_subprocess_launcher_unsetenv(launcher, name.c_str());
    g_subprocess_launcher_set_cwd(launcher, cwd_.c_str());
    const std::string path = program.string();
    // Holds bare pointers into `path` and `args`, which therefore have to live until the spawn;
    // spawnv reads up to the null pointer at the end.
    std::vector<const gchar*> argv{path.c_str()};
    for (const auto& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    GError* error = nullptr;
    GSubprocess* process = g_subprocess_launcher_spawnv(launcher, argv.data(), &error);
    g_object_unref(launcher);
    ProbeRun run;
    if (process == nullptr) {
      // ADD_FAILURE records the failure and goes on, as a fatal assertion cannot be used in a
      // function that returns a value. The default run then goes back with status -1.
      ADD_FAILURE() << "cannot start " << path << ": " << (error ? error->message : "?");
      g_clear_error(&error);
      return run;
    }
    // Called before the pipes are read: a callback that waits must not depend on output beyond
    // what a pipe can hold, or the child would block on writing.
    if (whileRunning) whileRunning(process);
    GBytes* out = nullptr;
    GBytes* err = nullptr;
    // Drains both pipes together and returns once they are closed and the process has ended.
    // Reading one after the other could hang, with the child blocked on the full one.
    g_subprocess_communicate(process, nullptr, nullptr, &out, &err, &error);
    auto text = [](GBytes* b) {
      gsize size = 0;
      const auto* data = static_cast<const char*>(b ? g_bytes_get_data(b, &size) : nullptr);
      return data ? std::string(data, size) : std::string();
    };
    run.out = text(out);
    run.err = text(err);
    if (out) g_bytes_unref(out);
    if (err) g_bytes_unref(err);
    // The exit status may be asked for only after a normal exit. A death by signal is stored
    // negated, so SIGKILL gives -9 and cannot pass for an exit code.
    run.status = g_subprocess_get_if_exited(process) ? g_subprocess_get_exit_status(process)
                                                     : -g_subprocess_get_term_sig(process);
    g_object_unref(process);
    run.outLines = linesOf(run.out);
    run.errLines = linesOf(run.err);
    return run;
  }

  static std::string dump(const ProbeRun& run) {
    return "--- stdout:\n" + run.out + "--- stderr:\n" + run.err;
  }

  fs::path root_, bin_, resources_, dataHome_, cwd_;
  std::map<std::string, std::string> env_;
  std::vector<std::string> unset_;
};

/// The same, for tests that open windows.
class HostTest : public BundleTest {
 protected:
  void SetUp() override {
    // One of the two displays is enough. GTEST_SKIP returns from SetUp and the test body is then
    // not run; standing before BundleTest::SetUp, it also leaves the disk untouched.
    if (g_getenv("DISPLAY") == nullptr && g_getenv("WAYLAND_DISPLAY") == nullptr) {
      GTEST_SKIP() << "no display: run under xvfb-run (scripts/test.sh does)";
    }
    BundleTest::SetUp();
  }
};

// --- Server supervision with a stand-in server ------------------------------------------------

class ServerLaunch : public HostTest {};

TEST_F(ServerLaunch, ArgumentsAndOutputAreEchoedInOrder) {
  placeStandIn("echo");
  dataHome_ = root_ / "missing" / "deeper";  // created with its parents
  env_["XDG_DATA_HOME"] = dataHome_.string();
  const ProbeRun run = runProbe({"wait-title main " + std::string(kTitle), "sleep 300", "quit"});
  ASSERT_EQ(run.status, 0) << dump(run);

  const auto args = starting(run.outLines, "arg ");
  const std::vector<std::string> expected = {
      "arg 1: --port",
      "arg 2: 8080",
      "arg 3: --static",
      "arg 4: " + fs::canonical(resources_).string() + "/web",
      "arg 5: --data",
      "arg 6: " + (dataHome_ / kBundleId).string(),
      "arg 7: --exit-with-parent",
  };
  EXPECT_EQ(args, expected) << dump(run);
  EXPECT_TRUE(fs::is_directory(dataHome_ / kBundleId));

  // Each stream's lines on the matching host stream, in order, each on its own line.
  EXPECT_EQ(starting(run.outLines, "out "), numbered("out ", 200)) << dump(run);
  EXPECT_EQ(starting(run.errLines, "err "), numbered("err ", 200)) << dump(run);
  EXPECT_EQ(countStarting(run.errLines, "out "), 0);
  EXPECT_EQ(countStarting(run.outLines, "err "), 0);
  // The last, unterminated line arrives when the pipe closes at the kill.
  EXPECT_EQ(countStarting(run.outLines, "partial line without feed"), 1) << dump(run);

  EXPECT_EQ(countStarting(run.errLines, kFailed), 0) << dump(run);
  ASSERT_EQ(countStarting(run.errLines, kStopped), 1) << dump(run);
  const auto stopped = indexStarting(run.errLines, kStopped);
  EXPECT_EQ(run.errLines[static_cast<std::size_t>(stopped)],
            kStopped + "no exit code, signal 9 (SIGKILL), killed by the host");
  // The stop has to be logged after the quit began: the kill is then a result of quitting and not
  // of some earlier trouble.
  EXPECT_GT(stopped, indexStarting(run.errLines, "[probe] quitting"));

  const int pid = readPid(root_ / "stand-in.pid");
  ASSERT_GT(pid, 0);
  EXPECT_FALSE(processAlive(pid)) << "the stand-in server outlived the host";
}

TEST_F(ServerLaunch, ServerEndingByItselfIsRestartedAFewTimesThenGivenUp) {
  placeStandIn("exit");  // ends at once, every time it is started
  const ProbeRun run = runProbe({"wait-title main " + std::string(kTitle), "sleep 5000",
                                 "print alive", "eval main return document.title", "quit"});
  ASSERT_EQ(run.status, 0) << dump(run);
  // The first start and three restarts, each reported with its status.
  EXPECT_EQ(countStarting(run.outLines, "leaving by myself"), 4) << dump(run);
  // One first start plus three restarts make four runs, hence four identical stops but three
  // restart notices; the fourth stop brings the giving-up line instead.
  const auto stops = starting(run.errLines, kStopped);
  EXPECT_EQ(stops, std::vector<std::string>(4, kStopped + "exit code 3, no signal")) << dump(run);
  EXPECT_EQ(countStarting(run.errLines, kRestarting), 3) << dump(run);
  // Given up once, after the last stop; the app went on, its page still answers.
  ASSERT_EQ(countStarting(run.errLines, kGivenUp), 1) << dump(run);
  EXPECT_EQ(run.errLines[static_cast<std::size_t>(indexStarting(run.errLines, kGivenUp))],
            kGivenUp + "4 times within 60 s; it is not restarted again");
  // The line printed by the script after its sleep marks a time when the host was still running,
  // so giving up must come before it in the log.
  EXPECT_LT(indexStarting(run.errLines, kGivenUp), indexStarting(run.errLines, "[probe] alive"));
  EXPECT_EQ(countStarting(run.errLines, "[probe] eval main: \"TaveluneLive"), 1) << dump(run);
  // Quitting later writes nothing more about the server.
  const auto quitting = indexStarting(run.errLines, "[probe] quitting");
  // A missing line would be -1 and put the iterator before begin(), so this has to be fatal.
  ASSERT_GE(quitting, 0) << dump(run);
  const std::vector<std::string> afterQuit(run.errLines.begin() + quitting, run.errLines.end());
  EXPECT_EQ(countStarting(afterQuit, "[tavelunelive]"), 0) << dump(run);
  EXPECT_EQ(countStarting(run.errLines, kFailed), 0);
}

TEST_F(ServerLaunch, ServerKilledBySignalIsReportedWithItsSignalAndRestarted) {
  // With `once`, the first run ends by its own signal and the second stays up until the host kills
  // it, which yields exactly one restart.
  placeStandIn("signal", /*once=*/true);
  const ProbeRun run =
      runProbe({"wait-title main " + std::string(kTitle), "sleep 2500", "server-pid", "quit"});
  ASSERT_EQ(run.status, 0) << dump(run);
  const auto stops = starting(run.errLines, kStopped);
  // Its own SIGTERM, then the restarted server killed by the host at quit; nothing restarts it.
  const std::vector<std::string> expected = {
      kStopped + "no exit code, signal 15 (SIGTERM)",
      kStopped + "no exit code, signal 9 (SIGKILL), killed by the host"};
  EXPECT_EQ(stops, expected) << dump(run);
  EXPECT_EQ(countStarting(run.errLines, kRestarting), 1) << dump(run);
  EXPECT_EQ(countStarting(run.outLines, "arg 1: --port"), 2) << dump(run);
  EXPECT_EQ(countStarting(run.errLines, kGivenUp), 0);

  // The restarted server is the child the host holds, and it is gone after the host.
  const int pid = readPid(root_ / "stand-in.pid");
  ASSERT_GT(pid, 0);
  // The pid file has to name the second run by now: the probe's own answer, given while the host
  // was running, must carry the same number.
  EXPECT_EQ(countStarting(run.errLines, "[probe] server-pid " + std::to_string(pid)), 1)
      << dump(run);
  EXPECT_FALSE(processAlive(pid));
}

TEST_F(ServerLaunch, MissingServerIsReportedOnceAndTheWindowStillOpens) {
  const ProbeRun run = runProbe(
      {"wait-title main " + std::string(kTitle), "print window open", "sleep 300", "quit"});
  ASSERT_EQ(run.status, 0) << dump(run);
  ASSERT_EQ(countStarting(run.errLines, kFailed), 1) << dump(run);
  EXPECT_NE(run.errLines[static_cast<std::size_t>(indexStarting(run.errLines, kFailed))].find(
                "no executable tavelunelive-server in " + bin_.string()),
            std::string::npos)
      << dump(run);
  EXPECT_EQ(countStarting(run.errLines, "[probe] window open"), 1);
  EXPECT_EQ(countStarting(run.errLines, kStopped), 0) << dump(run);
  // The data folder is made before the executable is looked for.
  EXPECT_TRUE(fs::is_directory(dataHome_ / kBundleId));
}

TEST_F(ServerLaunch, MissingResourcesFolderIsReportedOnce) {
  placeStandIn("echo");
  fs::remove_all(resources_);
  const ProbeRun run = runProbe({"wait-title main " + std::string(kTitle), "quit"});
  ASSERT_EQ(run.status, 0) << dump(run);
  ASSERT_EQ(countStarting(run.errLines, kFailed), 1) << dump(run);
  EXPECT_NE(run.err.find("cannot resolve the resources folder"), std::string::npos) << dump(run);
  EXPECT_EQ(countStarting(run.outLines, "arg "), 0) << "the server was started all the same";
  EXPECT_EQ(countStarting(run.errLines, kStopped), 0);
}

TEST_F(ServerLaunch, ExistingDataFolderIsReused) {
  placeStandIn("idle");
  const fs::path data = dataHome_ / kBundleId;
  fs::create_directories(data / "media");
  std::ofstream(data / "media" / "kept.txt") << "kept";
  const ProbeRun run = runProbe({"wait-title main " + std::string(kTitle), "quit"});
  ASSERT_EQ(run.status, 0) << dump(run);
  // Argument 6 is the value after --data, as laid out in the echo test.
  EXPECT_EQ(countStarting(run.outLines, "arg 6: " + data.string()), 1) << dump(run);
  std::ifstream kept(data / "media" / "kept.txt");
  std::string text;
  kept >> text;
  EXPECT_EQ(text, "kept");
  EXPECT_EQ(countStarting(run.errLines, kFailed), 0);
}

TEST_F(ServerLaunch, FolderNamesThatAreNotUtf8ReachTheServerAsTheyAre) {
  placeStandIn("idle");
  // The literal is split because a hex escape takes in as many hex digits as follow it: unsplit,
  // \xE9 and the c of "chargements" would be read as one escape. The same goes for the e after the
  // next one.
  moveBundleInto(
      "T\xE9l\xE9"
      "chargements");  // Latin-1 bytes, as an old archive tool writes them
  dataHome_ = root_ /
              "donn\xE9"
              "es";
  env_["XDG_DATA_HOME"] = dataHome_.string();
  // Opening a database is what proves that storage works: the text comes back after onsuccess,
  // while an error rejects the promise and the step then cannot print it.
  const std::string idb =
      "const r = indexedDB.open('essai'); await new Promise((ok, ko) => {"
      " r.onsuccess = ok; r.onerror = () => ko(r.error); }); return 'storage ok'";
  const ProbeRun run =
      runProbe({"wait-title main " + std::string(kTitle), "eval main " + idb, "sleep 300", "quit"});
  ASSERT_EQ(run.status, 0) << dump(run);

  // The server is told the folders' bytes, and finds them; the console shows them as text.
  std::ifstream argsFile(root_ / "stand-in.args", std::ios::binary);
  const std::string args((std::istreambuf_iterator<char>(argsFile)),
                         std::istreambuf_iterator<char>());
  const auto argLines = linesOf(args);
  // Fatal, since the checks below index into the list; entries 3 and 5 are arguments 4 and 6,
  // counted from zero.
  ASSERT_EQ(argLines.size(), 7u) << args;
  EXPECT_EQ(argLines[3], (fs::canonical(resources_) / "web").string());
  EXPECT_EQ(argLines[5], (dataHome_ / kBundleId).string());
  // The console line is compared in its lossy form, with U+FFFD in place of each \xE9, while the
  // arguments file holds the raw bytes.
  EXPECT_EQ(countStarting(run.outLines, "arg 4: " + lossy(argLines[3])), 1) << dump(run);
  EXPECT_EQ(countStarting(run.outLines, "folder --static: present"), 1) << dump(run);
  EXPECT_EQ(countStarting(run.outLines, "folder --data: present"), 1) << dump(run);
  EXPECT_EQ(countStarting(run.errLines, kFailed), 0) << dump(run);

  // The web engine cannot take that name: its storage goes to a temporary folder, said once,
  // in text; never in the folder the host was started from.
  EXPECT_EQ(countStarting(run.errLines, "[probe] eval main: \"storage ok\""), 1) << dump(run);
  const auto storage = starting(run.errLines, "[tavelunelive] web storage cannot live in ");
  ASSERT_EQ(storage.size(), 1u) << dump(run);
  EXPECT_NE(storage[0].find(lossy(dataHome_.string())), std::string::npos) << storage[0];
  EXPECT_NE(storage[0].find((root_ / "tmp").string()), std::string::npos) << storage[0];
  EXPECT_TRUE(fs::is_empty(cwd_)) << "the web engine wrote into the current folder";
}

TEST_F(ServerLaunch, DataFolderBlockedByAFileLeavesTheWindowUp) {
  placeStandIn("idle");
  fs::create_directories(dataHome_);
  // A regular file with the data folder's name blocks both the server's data folder and the web
  // storage, and each has to report it once.
  std::ofstream(dataHome_ / kBundleId) << "a file where the data folder should be";
  const std::string idb =
      "const r = indexedDB.open('essai'); await new Promise((ok, ko) => {"
      " r.onsuccess = ok; r.onerror = () => ko(r.error); }); return 'storage ok'";
  // The web engine's sandbox used to abort the host about a second after the window opened.
  const ProbeRun run = runProbe({"wait-title main " + std::string(kTitle), "sleep 2500",
                                 "eval main " + idb, "print still open", "quit"});
  ASSERT_EQ(run.status, 0) << dump(run);
  ASSERT_EQ(countStarting(run.errLines, kFailed), 1) << dump(run);
  EXPECT_NE(run.errLines[static_cast<std::size_t>(indexStarting(run.errLines, kFailed))].find(
                "cannot create " + (dataHome_ / kBundleId).string() + ": Not a directory"),
            std::string::npos)
      << dump(run);
  EXPECT_EQ(countStarting(run.errLines, "[probe] eval main: \"storage ok\""), 1) << dump(run);
  EXPECT_EQ(countStarting(run.errLines, "[probe] still open"), 1) << dump(run);
  EXPECT_EQ(countStarting(run.errLines, "[tavelunelive] web storage cannot live in "), 1)
      << dump(run);
  EXPECT_EQ(countStarting(run.outLines, "arg "), 0) << "the server was started all the same";
  EXPECT_EQ(countStarting(run.errLines, kStopped), 0) << dump(run);
}

TEST_F(ServerLaunch, ClosingTheLastWindowKillsTheServer) {
  placeStandIn("idle");
  // There is no quit step: status 0 therefore also shows that closing the last window ends the
  // host by itself.
  const ProbeRun run = runProbe({"wait-title main " + std::string(kTitle), "close main"});
  ASSERT_EQ(run.status, 0) << dump(run);
  ASSERT_EQ(countStarting(run.errLines, kStopped), 1) << dump(run);
  EXPECT_NE(run.err.find("killed by the host"), std::string::npos);
  const int pid = readPid(root_ / "stand-in.pid");
  ASSERT_GT(pid, 0);
  EXPECT_FALSE(processAlive(pid));
}

// --- The embedded client in the main window, permissions -------------------------------------

class BrowserInHost : public HostTest {};

TEST_F(BrowserInHost, MainWindowRunsTheEmbeddedClientAndOutputWindowsAreRefused) {
  if (!fs::exists(fs::path(TAVELUNE_WEB_DIST) / "index.html"))
    GTEST_SKIP() << "no built web client";
  // Turns both outcomes into a plain string, so a refused call is something the test can read and
  // not a failed step. %s takes the arguments of invoke.
  const std::string tryCall =
      "try { const v = await window.__TAVELUNE_HOST__.invoke(%s); return 'allowed ' + "
      "JSON.stringify(v); }"
      " catch (e) { return 'refused: ' + (e && e.message); }";
  auto call = [&](const std::string& args) {
    std::string body = tryCall;
    body.replace(body.find("%s"), 2, args);
    return body;
  };
  const std::string mainShot = (root_ / "main-window.png").string();
  const std::string bothShot = (root_ / "with-output-window.png").string();
  const ProbeRun run = runProbe({
      "wait-title main " + std::string(kTitle),
      "sleep 500",
      "screenshot " + mainShot,
      "eval main return { marker: typeof window.__TAVELUNE_HOST__, truthy: "
      "Boolean(window.__TAVELUNE_HOST__),"
      " secure: isSecureContext, idb: typeof indexedDB, subtle: typeof crypto.subtle, href: "
      "location.href }",
      "eval main " + call("'window.list'"),
      "eval main " + call("'window.close'"),
      "eval main " + call("'process.spawn', { program: 'sh' }"),
      "eval main " + call("'window.setSize', { width: 100, height: 100 }"),
      "eval main " +
          call("'window.create', { label: 'output-test', url: 'tavelune://localhost/output/main',"
               " title: 'TaveluneLive — essai', width: 640, height: 360, decorations: false,"
               " backgroundColor: '#000000' }"),
      "wait-load output-test",
      "eval output-test return typeof window.__TAVELUNE_HOST__",
      "eval output-test " + call("'window.list'"),
      "eval output-test " + call("'app.version'"),
      "eval main " + call("'window.focus', { label: 'output-test' }"),
      "eval main return (await window.__TAVELUNE_HOST__.invoke('window.list')).map(w => w.label)",
      "eval main const p = await window.__TAVELUNE_HOST__.invoke('window.outerPosition');"
      " const s = await window.__TAVELUNE_HOST__.invoke('window.innerSize');"
      " return { x: p.x, width: s.width, height: s.height,"
      " centredVertically: Math.abs(p.y - (screen.height - outerHeight) / 2) <= 1 }",
      "sleep 1000",
      "screenshot " + bothShot,
      "metrics",
      "quit",
  });
  ASSERT_EQ(run.status, 0) << dump(run);
  // The answers come in script order, so evals[i] belongs to eval step i counted from zero; steps
  // such as screenshot and wait-load are not counted. The size is checked first because `has`
  // indexes without a bounds check.
  const auto evals = starting(run.errLines, "[probe] eval ");
  ASSERT_EQ(evals.size(), 12u) << dump(run);
  auto has = [&](std::size_t i, const std::string& text) {
    EXPECT_NE(evals[i].find(text), std::string::npos) << "eval " << i << ": " << evals[i];
  };
  has(0, "\"marker\":\"object\"");
  has(0, "\"truthy\":true");
  has(0, "\"secure\":true");
  has(0, "\"idb\":\"object\"");
  has(0, "\"subtle\":\"object\"");
  has(0, "tavelune://localhost/index.html");
  has(1, "allowed [{");
  // `call` returns a string that already contains JSON, and the probe prints that string as JSON
  // again, so its inner quotes come out with a backslash. Answer 0 is an object and has plain
  // quotes.
  has(1, "\\\"label\\\":\\\"main\\\"");
  has(2, "refused: window.close is not allowed in window \\\"main\\\"");
  has(3, "refused: process.spawn is not available to pages");
  has(4, "refused: window.setSize is not allowed");
  has(5, "allowed null");
  // The bridge object exists in the output window as well; the refusals that follow depend on the
  // window a call comes from, as the same window.list was allowed from main.
  has(6, "eval output-test: \"object\"");
  has(7, "refused: window.list is not allowed in window \\\"output-test\\\"");
  has(8, "refused: app.version is not allowed in window \\\"output-test\\\"");
  has(9, "allowed null");
  has(10, "[\"main\",\"output-test\"]");
  // The web view is 1600 × 940 under the menu bar, the window centred on the 1920 × 1080 screen.
  has(11, "\"x\":160");
  has(11, "\"width\":1600");
  has(11, "\"height\":940");
  // The horizontal offset is (1920 - 1600) / 2 = 160. The vertical one depends on the outer
  // height, menu bar included, so the page itself compares it with half the remaining screen
  // height and allows one pixel for rounding.
  has(11, "\"centredVertically\":true");
  EXPECT_TRUE(fs::exists(mainShot)) << dump(run);
  EXPECT_TRUE(fs::exists(bothShot)) << dump(run);
  EXPECT_EQ(countStarting(run.errLines, "[probe] metrics "), 1);
  std::printf("%s", run.err.c_str());  // the figures and the screenshot's path, for the record
}

// --- Server supervision with the real server -------------------------------------------------

class RealServer : public HostTest {};

TEST_F(RealServer, QuitLeavesNoServerProcess) {
  const std::string server = TAVELUNE_REAL_SERVER;
  if (server.empty() || !fs::exists(server)) GTEST_SKIP() << "tavelunelive-server is not built";
  placeExecutable(server, bin_ / "tavelunelive-server");
  fs::remove_all(resources_ / "web");
  if (fs::exists(fs::path(TAVELUNE_WEB_DIST) / "index.html")) {
    fs::copy(TAVELUNE_WEB_DIST, resources_ / "web", fs::copy_options::recursive);
  } else {
    fs::create_directories(resources_ / "web");
  }
  const ProbeRun run =
      runProbe({"wait-title main " + std::string(kTitle), "sleep 1500", "server-pid", "quit"});
  ASSERT_EQ(run.status, 0) << dump(run);
  EXPECT_EQ(countStarting(run.errLines, kFailed), 0) << dump(run);
  const auto quitting = indexStarting(run.errLines, "[probe] quitting");
  const auto stopped = indexStarting(run.errLines, kStopped);
  // A stop logged before the quit is the server's own, so the kill at quit cannot be observed and
  // the test is skipped. With no stop at all, -1 falls through to the count below, which fails.
  if (stopped >= 0 && stopped < quitting) {
    GTEST_SKIP() << "the server ended by itself before the quit (is port 8080 taken?)\n"
                 << dump(run);
  }
  const auto pidLine = starting(run.errLines, "[probe] server-pid ");
  ASSERT_EQ(pidLine.size(), 1u) << dump(run);
  // The number starts right after the prefix. atoi gives 0 for text that is no number, which the
  // next line turns into a failure.
  const int pid = std::atoi(pidLine[0].c_str() + std::string("[probe] server-pid ").size());
  ASSERT_GT(pid, 0) << dump(run);
  EXPECT_FALSE(processAlive(pid)) << "the server outlived the host";
  ASSERT_EQ(countStarting(run.errLines, kStopped), 1) << dump(run);
  EXPECT_NE(run.err.find("killed by the host"), std::string::npos);
}

// --- Output windows opened from the control room, loading from the real server ------------------

/// The colour of one pixel of a screenshot, as "#rrggbb".
std::string pixelAt(const std::string& png, int x, int y) {
  GError* error = nullptr;
  GdkPixbuf* image = gdk_pixbuf_new_from_file(png.c_str(), &error);
  if (image == nullptr) {
    const std::string message = error ? error->message : "?";
    g_clear_error(&error);
    // Returned as text and not raised here, so the comparison with the expected colour fails and
    // prints the reason.
    return "unreadable: " + message;
  }
  std::string colour = "outside";
  if (x >= 0 && y >= 0 && x < gdk_pixbuf_get_width(image) && y < gdk_pixbuf_get_height(image)) {
    // Rows can carry padding, so a row starts at y times the rowstride, not at y times width times
    // channels. A pixel has 3 or 4 channels, the first three being red, green and blue. The
    // offsets are widened before multiplying, out of reach of int overflow.
    const guchar* p = gdk_pixbuf_get_pixels(image) +
                      static_cast<std::ptrdiff_t>(y) * gdk_pixbuf_get_rowstride(image) +
                      static_cast<std::ptrdiff_t>(x) * gdk_pixbuf_get_n_channels(image);
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", p[0], p[1], p[2]);
    colour = text;
  }
  g_object_unref(image);
  return colour;
}

/// The number after `"key":` in a line of JSON, or -1.
int jsonNumber(const std::string& line, const std::string& key) {
  const auto at = line.find("\"" + key + "\":");
  // Skips the key, its two quotes and the colon: for key x in "x":160 that is 4 characters, which
  // leaves atoi at the 160. The quotes in the search keep x from matching a longer key that ends
  // in x.
  return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + key.size() + 3);
}

class OutputWindows : public HostTest {};

TEST_F(OutputWindows, ProjectionOpensOnceFramelessOnBlackFromTheRelayAndTheStageWindowIsDecorated) {
  const std::string server = TAVELUNE_REAL_SERVER;
  if (server.empty() || !fs::exists(server)) GTEST_SKIP() << "tavelunelive-server is not built";
  if (!fs::exists(fs::path(TAVELUNE_WEB_DIST) / "index.html"))
    GTEST_SKIP() << "no built web client";
  placeExecutable(server, bin_ / "tavelunelive-server");
  fs::remove_all(resources_ / "web");
  fs::copy(TAVELUNE_WEB_DIST, resources_ / "web", fs::copy_options::recursive);

  // "label | title | frameless or decorated" for each output window.
  const std::string outputWindows =
      "(await window.__TAVELUNE_HOST__.invoke('window.list'))"
      ".filter(w => w.label.startsWith('output-'))"
      ".map(w => w.label + ' | ' + w.title + ' | ' + (w.decorated ? 'decorated' : 'frameless'))";
  // Clicks what the operator clicks, then waits (up to 10 s) for the window to be listed.
  const auto clickAndList = [&](const std::string& findButton, const std::string& label) {
    // The loop makes up to 200 passes of 50 ms. On a repeated click the window is already listed
    // and the first pass returns, so the script sleeps afterwards to let the focus change take
    // effect.
    return "eval main " + findButton +
           ".click();"
           " for (let i = 0; i < 200; i++) {"
           "   const all = await window.__TAVELUNE_HOST__.invoke('window.list');"
           "   if (all.some(w => w.label === '" +
           label + "')) return " + outputWindows +
           ";"
           "   await new Promise(r => setTimeout(r, 50)); }"
           " return 'no window';";
  };
  const std::string projection =
      "document.querySelector('header button[aria-label=\"Projection\"]')";
  const std::string stageOpen =
      "[...document.querySelectorAll('section[aria-label=\"Retour scène\"] button')]"
      ".find(b => b.textContent.trim() === 'Ouvrir')";
  // Gives an array with one flag for each window labelled output-main, so [true] says two things:
  // there is one such window, and it has the focus.
  const std::string focusOf =
      "eval main return (await window.__TAVELUNE_HOST__.invoke('window.list'))"
      ".filter(w => w.label === 'output-main').map(w => w.focused)";
  const std::string shot = (root_ / "projection-background.png").string();
  // The steps build on each other. The screenshot is taken after the page was made see-through,
  // and the main window is focused before the second click, so that the projection's return to the
  // front can be seen. window.firstLoad is a mark left on the page that a reload would wipe out.
  const ProbeRun run = runProbe({
      "wait-title main " + std::string(kTitle),
      // The room is joined to the relay once the link indicator says so.
      "eval main for (let i = 0; i < 300 && !document.querySelector('[data-link=\"online\"]'); i++)"
      " await new Promise(r => setTimeout(r, 50));"
      " return Boolean(document.querySelector('[data-link=\"online\"]'))",
      clickAndList(projection, "output-main"),
      "wait-load output-main",
      "eval output-main for (let i = 0; i < 200 && !document.querySelector('[data-stage]'); i++)"
      " await new Promise(r => setTimeout(r, 50)); window.firstLoad = true;"
      " return location.href + (document.querySelector('[data-stage]') ? ' with its stage' : '')",
      // The page made see-through: what shows is the window's own background.
      "eval output-main const s = document.createElement('style');"
      " s.textContent = 'html, body { background: transparent !important; }"
      " #root { visibility: hidden !important; }'; document.head.append(s);"
      " await new Promise(r => requestAnimationFrame(() => requestAnimationFrame(r)));"
      " return 'see-through'",
      "sleep 500",
      "eval main const host = window.__TAVELUNE_HOST__;"
      " const p = await host.invoke('window.outerPosition', { label: 'output-main' });"
      " const s = await host.invoke('window.innerSize', { label: 'output-main' });"
      " return { x: p.x, y: p.y, width: s.width, height: s.height }",
      "screenshot " + shot,
      // The operator goes back to the control room, then clicks "Projection" again.
      "eval main await window.__TAVELUNE_HOST__.invoke('window.focus', { label: 'main' });"
      " return 'main focused'",
      "sleep 500",
      focusOf,
      clickAndList(projection, "output-main"),
      "sleep 800",
      focusOf,
      "eval output-main return window.firstLoad === true ? 'same page' : 'reloaded'",
      clickAndList(stageOpen, "output-stage"),
      "wait-load output-stage",
      "eval output-stage return location.href",
      "quit",
  });
  ASSERT_EQ(run.status, 0) << dump(run);
  const auto quitting = indexStarting(run.errLines, "[probe] quitting");
  const auto stopped = indexStarting(run.errLines, kStopped);
  if (stopped >= 0 && stopped < quitting)
    GTEST_SKIP() << "the server ended by itself (is port 8080 taken?)\n" << dump(run);
  const auto evals = starting(run.errLines, "[probe] eval ");
  ASSERT_EQ(evals.size(), 12u) << dump(run);
  auto is = [&](std::size_t i, const std::string& expected) {
    // Whole lines are compared here, not parts, so an extra window in a list is caught as well.
    EXPECT_EQ(evals[i], "[probe] eval " + expected) << dump(run);
  };
  const std::string projectionWindow =
      "\"output-main | TaveluneLive — Projection plein écran | frameless\"";
  is(0, "main: true");
  // One frameless window with the projection's title; its page comes from the local relay, not
  // from the embedded files.
  is(1, "main: [" + projectionWindow + "]");
  is(2, "output-main: \"http://127.0.0.1:8080/output/main with its stage\"");
  is(3, "output-main: \"see-through\"");
  const int x = jsonNumber(evals[4], "x"), y = jsonNumber(evals[4], "y");
  const int width = jsonNumber(evals[4], "width"), height = jsonNumber(evals[4], "height");
  EXPECT_EQ(width, 1280) << evals[4];
  EXPECT_EQ(height, 720) << evals[4];
  // The window has no frame, so its outer position plus half its inner size is the centre, 640 to
  // the right and 360 down. With the page hidden, black there is the window's own background
  // colour.
  EXPECT_EQ(pixelAt(shot, x + width / 2, y + height / 2), "#000000") << evals[4];
  // The second click: still one window, brought to the front, its page not reloaded.
  is(5, "main: \"main focused\"");
  is(6, "main: [false]");
  is(7, "main: [" + projectionWindow + "]");
  is(8, "main: [true]");
  is(9, "output-main: \"same page\"");
  // The stage window has a title bar and a frame.
  is(10,
     "main: [" + projectionWindow + ",\"output-stage | TaveluneLive — Retour scène | decorated\"]");
  is(11, "output-stage: \"http://127.0.0.1:8080/output/stage\"");
}

// --- The product binary itself (no test steps) ---------------------------------------------------

class Product : public BundleTest {
 protected:
  void SetUp() override {
    // Built on BundleTest and not on HostTest, because one of these tests must run without a
    // display; the other checks for one by itself.
    BundleTest::SetUp();
    placeExecutable(TAVELUNE_HOST_BINARY, bin_ / "tavelunelive");
    placeStandIn("idle");
  }
};

TEST_F(Product, WithoutADisplayItStopsWithTheBuildErrorAndStartsNothing) {
  unset_ = {"DISPLAY", "WAYLAND_DISPLAY"};
  const ProbeRun run = runProgram(bin_ / "tavelunelive", {});
  EXPECT_EQ(run.status, 1) << dump(run);
  ASSERT_EQ(countStarting(run.errLines, "error while building TaveluneLive: "), 1) << dump(run);
  // No supervision line at all, not even a failed start: the host has to stop before it gets to
  // the server.
  EXPECT_EQ(countStarting(run.errLines, "[tavelunelive] "), 0) << dump(run);
  EXPECT_FALSE(fs::exists(root_ / "stand-in.pid")) << "the server was started";
}

TEST_F(Product, TerminationSignalQuitsAndKillsTheServer) {
  if (g_getenv("DISPLAY") == nullptr && g_getenv("WAYLAND_DISPLAY") == nullptr)
    GTEST_SKIP() << "no display";
  const fs::path pidFile = root_ / "stand-in.pid";
  const ProbeRun run = runProgram(bin_ / "tavelunelive", {}, [&](GSubprocess* host) {
    // Waits up to 400 times 50 ms, 20 seconds, for the server's pid, then a little longer, so the
    // signal meets a host that already has a child to kill.
    for (int i = 0; i < 400 && readPid(pidFile) <= 0; ++i) std::this_thread::sleep_for(50ms);
    std::this_thread::sleep_for(300ms);
    g_subprocess_send_signal(host, SIGTERM);
  });
  // An unhandled SIGTERM would show as -15 here, so 0 means that the host caught the signal and
  // left through a normal exit.
  EXPECT_EQ(run.status, 0) << dump(run);
  const int pid = readPid(pidFile);
  ASSERT_GT(pid, 0) << dump(run);
  EXPECT_FALSE(processAlive(pid)) << "the stand-in server outlived the host";
  ASSERT_EQ(countStarting(run.errLines, kStopped), 1) << dump(run);
  EXPECT_NE(run.err.find("killed by the host"), std::string::npos) << dump(run);
}

}  // namespace
