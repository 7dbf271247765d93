// Error lines that a hostile or broken client can cause at will (malformed requests, dropped
// connections) go through a ThrottledLog: the first line of each interval is printed, the others
// are counted and summed up in one line, so a flood cannot fill the log or the disk.
#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>

namespace tavelune::common {

inline constexpr std::chrono::seconds kLogInterval{10};

class ThrottledLog {
 public:
  using Clock = std::chrono::steady_clock;
  // `what` names the lines in the summary, e.g. "malformed requests".
  explicit ThrottledLog(std::string what,
                        std::chrono::steady_clock::duration interval = kLogInterval);

  // Prints "tavelunelive-server: <line>" unless a line was printed less than an interval ago.
  void print(std::string_view line);
  // Prints the summary of the lines held back, if any (at shutdown).
  void flush();

  // What print() would write at `now`, for tests: lines, each ending in '\n'.
  std::string format(std::string_view line, Clock::time_point now);

 private:
  std::string summary_locked();

  const std::string what_;
  const Clock::duration interval_;
  std::mutex mutex_;
  Clock::time_point window_start_{};
  bool started_ = false;
  std::size_t held_back_ = 0;
};

// The server's logs of client faults.
ThrottledLog& malformed_requests_log();
ThrottledLog& dropped_clients_log();
void flush_throttled_logs();

}  // namespace tavelune::common
