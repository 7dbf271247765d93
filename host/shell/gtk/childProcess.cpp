#include "childProcess.hpp"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include <gio/gio.h>
#include <gio/gunixinputstream.h>

namespace tavelune::shell::gtk {
namespace {

using namespace std::chrono_literals;

constexpr auto kReapLimit = 2000ms;   // how long kill() waits for the killed child to be reaped
constexpr auto kOutputGrace = 500ms;  // how long the end waits for the last output after exit
constexpr guint kOutputGraceMs = 500;

/// What the readers, the waiter and kill() share about one child.
struct ChildState {
  std::mutex mutex;
  std::condition_variable readersDone;
  GSubprocess* process = nullptr;  // one reference, dropped with the state
  std::shared_ptr<ChildEventStream> events = std::make_shared<ChildEventStream>();
  int openReaders = 2;
  bool exited = false;
  bool finished = false;  // Terminated pushed, stream closed
  bool killRequested = false;
  std::optional<int> exitCode;
  std::optional<int> signal;

  ~ChildState() { g_clear_object(&process); }

  void recordStatus() {
    if (g_subprocess_get_if_exited(process)) exitCode = g_subprocess_get_exit_status(process);
    if (g_subprocess_get_if_signaled(process)) signal = g_subprocess_get_term_sig(process);
    exited = true;
  }

  /// Pushes Terminated once and closes the stream; called with `mutex` held.
  void finishLocked() {
    if (finished) return;
    finished = true;
    ChildEvent end;
    end.kind = ChildEvent::Kind::Terminated;
    end.exitCode = exitCode;
    end.signal = signal;
    end.killedOnRequest = killRequested;
    events->push(std::move(end), /*mayBlock=*/false);
    events->close();
  }

  void readerEnded() {
    std::lock_guard lock(mutex);
    --openReaders;
    readersDone.notify_all();
    if (exited && openReaders == 0) finishLocked();
  }
};

void readLines(int fd, ChildEvent::Kind kind, std::shared_ptr<ChildState> state) {
  // GIO may hand the pipe over non-blocking; this thread wants to block.
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  auto emit = [&](std::string text) {
    ChildEvent event;
    event.kind = kind;
    event.text = std::move(text);
    state->events->push(std::move(event));
  };
  std::string buffer;
  char chunk[4096];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ChildEvent error;
      error.kind = ChildEvent::Kind::Error;
      error.text = std::string("reading the child's output failed: ") + std::strerror(errno);
      state->events->push(std::move(error));
      break;
    }
    if (n == 0) break;
    buffer.append(chunk, static_cast<std::size_t>(n));
    std::size_t start = 0;
    for (auto nl = buffer.find('\n'); nl != std::string::npos; nl = buffer.find('\n', start)) {
      emit(buffer.substr(start, nl - start));
      start = nl + 1;
    }
    buffer.erase(0, start);
    while (buffer.size() >= GioLauncher::kMaxLineBytes) {
      emit(buffer.substr(0, GioLauncher::kMaxLineBytes));
      buffer.erase(0, GioLauncher::kMaxLineBytes);
    }
  }
  if (!buffer.empty()) emit(std::move(buffer));
  state->readerEnded();
}

int pipeFd(GInputStream* stream) { return g_unix_input_stream_get_fd(G_UNIX_INPUT_STREAM(stream)); }

void onWaitDone(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<std::shared_ptr<ChildState>> holder(
      static_cast<std::shared_ptr<ChildState>*>(data));
  auto& state = *holder;
  g_subprocess_wait_finish(G_SUBPROCESS(source), result, nullptr);
  std::lock_guard lock(state->mutex);
  if (state->finished) return;
  state->recordStatus();
  if (state->openReaders == 0) {
    state->finishLocked();
    return;
  }
  // Output still open (a grandchild may hold the pipe): end the stream after a short grace.
  g_timeout_add_full(
      G_PRIORITY_DEFAULT, kOutputGraceMs,
      [](gpointer d) -> gboolean {
        auto& s = *static_cast<std::shared_ptr<ChildState>*>(d);
        std::lock_guard l(s->mutex);
        s->finishLocked();
        return G_SOURCE_REMOVE;
      },
      new std::shared_ptr<ChildState>(state),
      [](gpointer d) { delete static_cast<std::shared_ptr<ChildState>*>(d); });
}

class GioChild final : public Child {
 public:
  explicit GioChild(std::shared_ptr<ChildState> state) : state_(std::move(state)) {
    const char* id = g_subprocess_get_identifier(state_->process);
    pid_ = id != nullptr ? std::atoi(id) : -1;
  }

  int pid() const override { return pid_; }

  void kill() override {
    std::unique_lock lock(state_->mutex);
    if (state_->finished) return;
    if (!state_->exited) {
      state_->killRequested = true;
      lock.unlock();
      g_subprocess_force_exit(state_->process);
      waitReaped();
      lock.lock();
      if (!state_->exited) state_->recordStatus();
    }
    // The run loop may be over: end the stream here rather than on a timer.
    state_->readersDone.wait_for(lock, kOutputGrace, [&] { return state_->openReaders == 0; });
    state_->finishLocked();
  }

 private:
  /// Waits, at most kReapLimit, until the killed child has been reaped.
  void waitReaped() {
    GCancellable* cancel = g_cancellable_new();
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    std::thread timer([&] {
      std::unique_lock l(m);
      if (!cv.wait_for(l, kReapLimit, [&] { return done; })) g_cancellable_cancel(cancel);
    });
    g_subprocess_wait(state_->process, cancel, nullptr);
    {
      std::lock_guard l(m);
      done = true;
    }
    cv.notify_all();
    timer.join();
    g_object_unref(cancel);
  }

  std::shared_ptr<ChildState> state_;
  int pid_ = -1;
};

}  // namespace

Result<std::filesystem::path> GioLauncher::sidecar(const std::string& name) {
  if (folder_.empty()) return fail("cannot find the folder of the running executable");
  auto path = folder_ / name;
  if (!g_file_test(path.c_str(), G_FILE_TEST_IS_REGULAR) ||
      !g_file_test(path.c_str(), G_FILE_TEST_IS_EXECUTABLE)) {
    return fail("no executable " + name + " in " + folder_.string());
  }
  return path;
}

Result<Spawned> GioLauncher::spawn(const std::filesystem::path& program,
                                   const std::vector<std::string>& args) {
  std::vector<const gchar*> argv;
  argv.push_back(program.c_str());
  for (const auto& a : args) argv.push_back(a.c_str());
  argv.push_back(nullptr);

  GError* error = nullptr;
  GSubprocess* process = g_subprocess_newv(
      argv.data(),
      static_cast<GSubprocessFlags>(G_SUBPROCESS_FLAGS_STDIN_PIPE | G_SUBPROCESS_FLAGS_STDOUT_PIPE |
                                    G_SUBPROCESS_FLAGS_STDERR_PIPE),
      &error);
  if (process == nullptr) {
    std::string message = error != nullptr ? error->message : "spawn failed";
    g_clear_error(&error);
    return fail(message);
  }
  auto state = std::make_shared<ChildState>();
  state->process = process;
  std::thread(readLines, pipeFd(g_subprocess_get_stdout_pipe(process)), ChildEvent::Kind::Stdout,
              state)
      .detach();
  std::thread(readLines, pipeFd(g_subprocess_get_stderr_pipe(process)), ChildEvent::Kind::Stderr,
              state)
      .detach();
  g_subprocess_wait_async(process, nullptr, onWaitDone, new std::shared_ptr<ChildState>(state));

  Spawned spawned;
  spawned.events = state->events;
  spawned.child = std::make_unique<GioChild>(state);
  return spawned;
}

}  // namespace tavelune::shell::gtk
