// The child-process launcher: an executable shipped beside the host's own, spawned with piped
// standard streams, reported as a stream of events, killed on request.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "result.hpp"

namespace tavelune::shell {

struct ChildEvent {
  enum class Kind {
    Stdout,      // one line of the child's standard output (bytes, without its line feed)
    Stderr,      // one line of its standard error
    Error,       // a launcher error, as text
    Terminated,  // the child ended; always the last event
  };
  Kind kind = Kind::Stdout;
  std::string text;
  std::optional<int> exitCode;
  std::optional<int> signal;
  bool killedOnRequest = false;  // ended by Child::kill(), not by itself
};

/// Events of one child, in order. Producers push from any thread; one consumer takes them.
/// At most `kCapacity` events or `kCapacityBytes` of text wait: past that a producer that may
/// block waits for the consumer (the child's pipe then fills and the child waits too).
class ChildEventStream {
 public:
  static constexpr std::size_t kCapacity = 4096;                  // events
  static constexpr std::size_t kCapacityBytes = 4 * 1024 * 1024;  // bytes of text

  /// Blocks until an event or the end of the stream (nullopt).
  std::optional<ChildEvent> next();
  void push(ChildEvent event, bool mayBlock = true);
  void close();

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<ChildEvent> queue_;
  std::size_t queuedBytes_ = 0;
  bool closed_ = false;
};

class Child {
 public:
  virtual ~Child() = default;
  virtual int pid() const = 0;
  /// Forced kill (no request to stop); waits briefly for the child to be gone. A child that
  /// has already ended is left alone.
  virtual void kill() = 0;
};

struct Spawned {
  std::shared_ptr<ChildEventStream> events;
  std::unique_ptr<Child> child;
};

class Launcher {
 public:
  virtual ~Launcher() = default;
  /// The executable `name` in the folder of the running host executable.
  virtual Result<std::filesystem::path> sidecar(const std::string& name) = 0;
  virtual Result<Spawned> spawn(const std::filesystem::path& program,
                                const std::vector<std::string>& args) = 0;
};

}  // namespace tavelune::shell
