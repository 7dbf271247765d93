// What the other instances serving a room add to its presence: each one's figures for each room,
// as their notifications tell them or a read of the store finds them. Plain data, no locking.
#pragma once

#include "relay/frames.hpp"

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tavelune::cloud {

class InstancePresence {
 public:
  struct Change {
    bool newcomer = false;  // an instance that was not serving the room is now
    bool sum_changed = false;
  };
  // `instance` serves `room` with these figures.
  Change put(const std::string& room, const std::string& instance, const relay::Figures& figures);
  // `instance` no longer serves `room`.
  Change remove(const std::string& room, const std::string& instance);
  // Everything the other instances serve for `room`, read afresh: whoever is missing from
  // `entries` is gone. `newcomer` when one of them was not known.
  Change replace(const std::string& room,
                 const std::vector<std::pair<std::string, relay::Figures>>& entries);
  void forget(const std::string& room);

  // The other instances' pages together: a control room on air on any, every client of all.
  relay::Figures sum(std::string_view room) const;
  // Whether another instance serves the room (has it loaded, even without a page).
  bool served_elsewhere(std::string_view room) const;

 private:
  using Entries = std::map<std::string, relay::Figures>;  // by instance
  static relay::Figures sum_of(const Entries& entries);
  std::unordered_map<std::string, Entries> rooms_;
};

}  // namespace tavelune::cloud
