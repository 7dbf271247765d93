/*
 * Prints at most one ordinary line per interval and counts the rest. format decides under the
 * mutex and returns the text, which print writes to standard error; the count is reported ahead of
 * the next line that gets through, or by flush. With a 10 s interval and lines at 0, 3, 7 and 12
 * s, the first prints, two are held, and the last prints after a summary of 2.
 */
#include "common/throttled_log.hpp"

#include <iostream>

namespace tavelune::common {

ThrottledLog::ThrottledLog(std::string what, Clock::duration interval)
    : what_(std::move(what)), interval_(interval) {}

// The caller must hold mutex_. Zeroing the count here keeps the same lines from being reported
// twice.
std::string ThrottledLog::summary_locked() {
  if (held_back_ == 0) return {};
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(interval_).count();
  std::string out = "tavelunelive-server: " + std::to_string(held_back_) + " more " + what_ +
                    " not shown (one line per " + std::to_string(seconds) + " s)\n";
  held_back_ = 0;
  return out;
}

std::string ThrottledLog::format(std::string_view line, Clock::time_point now) {
  std::lock_guard lock(mutex_);
  // Without started_, the first line could be held back if the clock's epoch were less than an
  // interval ago.
  if (started_ && now - window_start_ < interval_) {
    ++held_back_;
    return {};
  }
  started_ = true;
  window_start_ = now;
  std::string out = summary_locked();
  out += "tavelunelive-server: ";
  out += line;
  out += '\n';
  return out;
}

void ThrottledLog::print(std::string_view line) {
  const std::string text = format(line, Clock::now());
  if (!text.empty()) std::cerr << text << std::flush;
}

void ThrottledLog::flush() {
  std::string text;
  {
    std::lock_guard lock(mutex_);
    text = summary_locked();
  }
  if (!text.empty()) std::cerr << text << std::flush;
}

ThrottledLog& malformed_requests_log() {
  static ThrottledLog log("malformed requests");
  return log;
}

ThrottledLog& dropped_clients_log() {
  static ThrottledLog log("dropped /ws clients");
  return log;
}

void flush_throttled_logs() {
  malformed_requests_log().flush();
  dropped_clients_log().flush();
}

}  // namespace tavelune::common
