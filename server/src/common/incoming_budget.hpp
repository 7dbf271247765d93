// One budget, for the whole process, of the bytes connections hold while a message is still
// arriving: an incomplete WebSocket frame or fragmented message, an HTTP request head or a control
// request's body. Each connection's own limits are small next to the machine, but thousands of
// connections trickling their bytes would add up to gigabytes; with the budget they add up to
// kIncomingBudgetBytes, and a connection that would take more is closed instead.
#pragma once

#include <atomic>
#include <cstddef>

namespace tavelune::common {

inline constexpr std::size_t kIncomingBudgetBytes = 64u * 1024 * 1024;

class IncomingBudget {
 public:
  explicit IncomingBudget(std::size_t limit_bytes) : limit_(limit_bytes) {}
  IncomingBudget(const IncomingBudget&) = delete;
  IncomingBudget& operator=(const IncomingBudget&) = delete;

  // The one budget every connection of this process draws from.
  static IncomingBudget& process();

  // Takes `bytes` when the budget still has them; otherwise takes nothing and says so.
  bool try_take(std::size_t bytes);
  void give_back(std::size_t bytes);

  std::size_t in_use() const { return used_.load(std::memory_order_relaxed); }
  std::size_t limit() const { return limit_; }

 private:
  const std::size_t limit_;
  std::atomic<std::size_t> used_{0};
};

// What one connection holds of the budget, and of its client's own smaller one when it has one;
// all of it goes back when the share is destroyed.
class BudgetShare {
 public:
  explicit BudgetShare(IncomingBudget& budget = IncomingBudget::process()) : budget_(&budget) {}
  ~BudgetShare() { set(0); }
  BudgetShare(const BudgetShare&) = delete;
  BudgetShare& operator=(const BudgetShare&) = delete;

  // Holds `bytes` in all. Growing fails (and changes nothing) when either budget cannot cover it;
  // shrinking always succeeds.
  bool set(std::size_t bytes);
  std::size_t held() const { return held_; }

  // From now on draws from `budget` and `client` (none: no client limit), which must outlive the
  // share or the next call. What was held goes back to the former ones; the caller sets what it
  // holds again.
  void draw_from(IncomingBudget& budget, IncomingBudget* client);

 private:
  IncomingBudget* budget_;
  IncomingBudget* client_ = nullptr;
  std::size_t held_ = 0;
};

}  // namespace tavelune::common
