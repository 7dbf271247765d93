/*
 * Keeps, per room, the latest figures of each instance and folds them into one total. The methods
 * that change entries compare totals before and after, so the caller learns whether the sum moved.
 * A room stays in the map only while it has an instance, which lets served_elsewhere be a plain
 * key lookup.
 */
#include "cloud/instance_presence.hpp"

namespace tavelune::cloud {

relay::Figures InstancePresence::sum_of(const Entries& entries) {
  relay::Figures total;
  for (const auto& [instance, figures] : entries) {
    total.control_connected = total.control_connected || figures.control_connected;
    total.clients += figures.clients;
  }
  return total;
}

InstancePresence::Change InstancePresence::put(const std::string& room, const std::string& instance,
                                               const relay::Figures& figures) {
  auto& entries = rooms_[room];
  const relay::Figures before = sum_of(entries);
  const auto [at, added] = entries.insert_or_assign(instance, figures);
  // Raising a known instance from 2 to 5 clients gives `added` false but a changed sum.
  return Change{added, sum_of(entries) != before};
}

InstancePresence::Change InstancePresence::remove(const std::string& room,
                                                  const std::string& instance) {
  const auto found = rooms_.find(room);
  if (found == rooms_.end()) return {};
  const relay::Figures before = sum_of(found->second);
  found->second.erase(instance);
  const relay::Figures after = sum_of(found->second);
  // Without this, served_elsewhere would stay true after the last instance left.
  if (found->second.empty()) rooms_.erase(found);
  return Change{false, after != before};
}

InstancePresence::Change InstancePresence::replace(
    const std::string& room, const std::vector<std::pair<std::string, relay::Figures>>& entries) {
  Entries fresh(entries.begin(), entries.end());
  const auto found = rooms_.find(room);
  const Entries empty;
  const Entries& known = found == rooms_.end() ? empty : found->second;
  // `known` may refer to the stored entries, so both comparisons must finish before the map is
  // changed below.
  Change change;
  for (const auto& [instance, figures] : fresh)
    if (!known.contains(instance)) change.newcomer = true;
  // If one instance with 3 clients gives way to another with the same figures, there is a newcomer
  // but no changed sum.
  change.sum_changed = sum_of(fresh) != sum_of(known);
  if (fresh.empty())
    rooms_.erase(room);
  else
    rooms_[room] = std::move(fresh);
  return change;
}

void InstancePresence::forget(const std::string& room) { rooms_.erase(room); }

relay::Figures InstancePresence::sum(std::string_view room) const {
  const auto found = rooms_.find(std::string(room));
  return found == rooms_.end() ? relay::Figures{} : sum_of(found->second);
}

bool InstancePresence::served_elsewhere(std::string_view room) const {
  return rooms_.contains(std::string(room));
}

}  // namespace tavelune::cloud
