/*
 * Keeps a lock-free count of bytes in use, and lets a share move its holding in the client's and
 * the process's budgets together. A share changes by the difference from held_: going from 100 to
 * 150 takes 50 from each.
 */
#include "common/incoming_budget.hpp"

namespace tavelune::common {

IncomingBudget& IncomingBudget::process() {
  static IncomingBudget budget(kIncomingBudgetBytes);
  return budget;
}

bool IncomingBudget::try_take(std::size_t bytes) {
  std::size_t used = used_.load(std::memory_order_relaxed);
  // Comparing with limit_ - used avoids overflow in used + bytes; a failed exchange reloads used,
  // so the check runs again.
  do {
    if (bytes > limit_ - used) return false;
  } while (!used_.compare_exchange_weak(used, used + bytes, std::memory_order_relaxed));
  return true;
}

void IncomingBudget::give_back(std::size_t bytes) {
  used_.fetch_sub(bytes, std::memory_order_relaxed);
}

bool BudgetShare::set(std::size_t bytes) {
  if (bytes > held_) {
    const std::size_t more = bytes - held_;
    if (client_ && !client_->try_take(more)) return false;
    if (!budget_->try_take(more)) {
      // The client's bytes were already taken; without this a refusal would leave them counted.
      if (client_) client_->give_back(more);
      return false;
    }
  } else if (bytes < held_) {
    budget_->give_back(held_ - bytes);
    if (client_) client_->give_back(held_ - bytes);
  }
  held_ = bytes;
  return true;
}

void BudgetShare::draw_from(IncomingBudget& budget, IncomingBudget* client) {
  set(0);
  budget_ = &budget;
  client_ = client;
}

}  // namespace tavelune::common
