// A room: the kept LiveState, the clients that said hello, and the control room(s). Local mode
// hosts exactly one; the cloud mode hosts one per room id. No sockets: peers are reached through
// the Peer interface, time and delayed work through the two functions given at construction.
#pragma once

#include "relay/envelope.hpp"
#include "relay/frames.hpp"
#include "relay/live_rules.hpp"
#include "relay/outbound_queue.hpp"

#include <boost/json.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tavelune::relay {

// Presence changes within this window go out as one "presence" frame, so a crowd of pages
// joining at once costs one broadcast per window instead of one per page.
inline constexpr std::chrono::milliseconds kPresenceCoalesceWindow{40};

// One connected page, as the room sees it. deliver() may be called from any thread and must not
// call back into the room synchronously.
class Peer {
 public:
  virtual ~Peer() = default;
  virtual void deliver(Outbound frame) = 0;
};

enum class CommandOutcome {
  forwarded,  // sent to the control room, which executes it
  applied,    // no control room: the relay applied it to its kept state and sent the result
  ignored,    // no control room, and not one of the commands the relay applies itself
};

class Room {
 public:
  using Clock = std::function<std::int64_t()>;  // ms since the epoch
  using Scheduler = std::function<void(std::chrono::milliseconds, std::function<void()>)>;

  Room(Clock clock, Scheduler schedule);
  Room(const Room&) = delete;
  Room& operator=(const Room&) = delete;

  // One text frame from a page (hello, state or command); malformed frames are ignored.
  void receive(const std::shared_ptr<Peer>& peer, std::string_view text);
  // The page's connection ended.
  void leave(const Peer* peer);
  // A command from outside the socket protocol (the HTTP control requests).
  CommandOutcome command(const live::Command& command);

  // The kept state's JSON text, or nothing before any state exists.
  std::optional<std::string> state_json();
  Figures figures();

 private:
  struct Member {
    std::shared_ptr<Peer> peer;
    Role role;
  };
  using Snapshot = std::shared_ptr<const std::vector<std::shared_ptr<Peer>>>;

  void on_hello(const std::shared_ptr<Peer>& peer, const HelloFrame& hello);
  void on_state(const Peer* sender, StateFrame frame, std::string_view text);
  CommandOutcome on_command(const Peer* sender, const json::value& command,
                            const FramePtr& forwarded_text);

  // Callers hold mutex_.
  Figures figures_locked() const;
  const std::string* state_text_locked();
  Snapshot snapshot_locked();
  Peer* primary_control_locked() const;
  void presence_changed_locked();
  void flush_presence();

  static void send_all(const Snapshot& peers, const Peer* except, const Outbound& frame);

  const Clock clock_;
  const Scheduler schedule_;

  std::mutex mutex_;
  std::unordered_map<const Peer*, Member> members_;
  // Control connections in the order they said hello; the first is the one on air.
  std::vector<Peer*> controls_;
  Snapshot snapshot_;  // every member, rebuilt lazily after a join or leave
  std::optional<json::object> state_;
  std::optional<std::string> state_text_;  // serialised lazily for welcomes and /api/state
  std::uint64_t state_seq_ = 0;
  Figures last_presence_;
  bool presence_pending_ = false;
};

}  // namespace tavelune::relay
