#include "common/finite_numbers.hpp"

#include <cmath>
#include <vector>

namespace tavelune::common {

bool numbers_finite(const boost::json::value& value) {
  // Iterative: a state is walked on every publish, and its depth is the parser's to bound.
  std::vector<const boost::json::value*> pending{&value};
  while (!pending.empty()) {
    const auto* current = pending.back();
    pending.pop_back();
    switch (current->kind()) {
      case boost::json::kind::double_:
        if (!std::isfinite(current->get_double())) return false;
        break;
      case boost::json::kind::array:
        for (const auto& item : current->get_array()) pending.push_back(&item);
        break;
      case boost::json::kind::object:
        for (const auto& field : current->get_object()) pending.push_back(&field.value());
        break;
      default:
        break;
    }
  }
  return true;
}

}  // namespace tavelune::common
