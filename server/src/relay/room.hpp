// A room: the kept LiveState, the clients that said hello, and the control room(s), at most one
// of them on air. Local mode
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

// Close code for a page whose hello the room's gate refused (or whose key was revoked): the page
// shows its denial and stops reconnecting.
inline constexpr std::uint16_t kCloseDenied = 4401;
// Close code for a hello past the room's page limit: the page retries later.
inline constexpr std::uint16_t kCloseTryAgainLater = 1013;
// The server is stopping (an upgrade, one instance at a time): the page reconnects at once, which
// behind the proxy brings it to another instance.
inline constexpr std::uint16_t kCloseServiceRestart = 1012;

// One connected page, as the room sees it. deliver() and refuse() may be called from any thread
// and must not call back into the room synchronously.
class Peer {
 public:
  virtual ~Peer() = default;
  virtual void deliver(Outbound frame) = 0;
  // The room has forgotten this page (refused hello, revoked key): end its connection with
  // `close_code`. The room sends it nothing more either way.
  virtual void refuse(std::uint16_t /*close_code*/) {}
  // The page's hello was admitted: called once, from within the receive() of that hello, just
  // before its welcome is delivered.
  virtual void admitted() {}
};

// What a page's hello grants it. A room without a gate admits every hello with everything.
struct Admission {
  bool may_command = true;
  // Admitted with a key that a rotation replaces: revoke_rotating() ends the page.
  bool ends_on_rotation = false;
};
// Decides each hello: an admission, or nothing to refuse the page with kCloseDenied.
using Gate = std::function<std::optional<Admission>(const HelloFrame&)>;

// How long a control request that waits for the control room's answer waits at most. A control
// room that does not answer in time (one that predates answers) counts as having taken it.
inline constexpr std::chrono::milliseconds kCommandAnswerWait{3000};

// The control room's answer to a command; nothing when it did not answer in time.
struct CommandAnswer {
  bool ok = false;
  std::string error;
};
using AnswerCallback = std::function<void(std::optional<CommandAnswer>)>;

// Where a room meets the same room on other instances sharing its store. The room calls it on the
// thread that made the change, outside its lock; it must not block (nor call back into the room).
class RoomLink {
 public:
  virtual ~RoomLink() = default;
  // A state this instance took as the room's: from its control room on air, or a command applied
  // without one. `frame` is the whole "state" frame.
  virtual void state_changed(const FramePtr& frame) = 0;
  // A command for the control room on air on another instance. With `answer_id`, its answer is
  // awaited: receive_remote_answer() with that id.
  virtual void command_elsewhere(const json::object& command,
                                 std::optional<std::uint64_t> answer_id) = 0;
  // This instance's own figures (its pages only) changed.
  virtual void presence_changed(const Figures& local) = 0;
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

  // `max_members`: pages admitted at once; a hello beyond is refused with kCloseTryAgainLater.
  Room(Clock clock, Scheduler schedule, Gate gate = {}, std::size_t max_members = SIZE_MAX);
  Room(const Room&) = delete;
  Room& operator=(const Room&) = delete;

  // One text frame from a page (hello, state or command); malformed frames are ignored.
  void receive(const std::shared_ptr<Peer>& peer, std::string_view text);
  // The page's connection ended.
  void leave(const Peer* peer);
  // A command from outside the socket protocol (the HTTP control requests). With `on_answer`, a
  // forwarded command asks the control room to answer; `on_answer` is then called once, from
  // any thread, with its answer or with nothing after kCommandAnswerWait.
  CommandOutcome command(const live::Command& command, AnswerCallback on_answer = {});

  // The kept state's JSON text, or nothing before any state exists.
  std::optional<std::string> state_json();
  Figures figures();

  // The kept state with a number that grows with every change, so a store can tell whether it
  // has the latest.
  struct Kept {
    std::uint64_t version = 0;
    std::optional<std::string> json;
    std::int64_t stamp = 0;  // its updatedAt
    // Taken from another instance as it was, which keeps it itself.
    bool from_elsewhere = false;
  };
  Kept kept_state();
  std::uint64_t state_version();
  // Starts from a state kept elsewhere (a restart), before any page joins. Ignored (false) unless
  // `json` is a JSON object whose numbers are all finite.
  bool restore_state(std::string_view json);

  // Told after every change of the kept state, outside the room's lock, on the thread that made
  // it (a page's, or an HTTP request's). Set once, before any page joins.
  void watch_state(std::function<void()> watcher) { watcher_ = std::move(watcher); }
  // Runs `read` on the kept state (null before any) and its version, under the room's lock: keep
  // it short.
  void read_state(const std::function<void(const json::object*, std::uint64_t)>& read);

  // Joins the room to its other instances. Set once, before any page joins.
  void link(std::shared_ptr<RoomLink> link) { link_ = std::move(link); }
  // A "state" frame from another instance: taken and sent to every page here unless its stamp
  // (`updatedAt`) is older than the kept state's. Returns whether it was taken.
  bool receive_remote_state(std::string_view frame_text);
  // A command another instance passed on: to the control room on air here, if any, asked to
  // answer when `on_answer` is given (called as for command()).
  void receive_remote_command(const json::object& command, AnswerCallback on_answer = {});
  // The answer of a control room on another instance to a command sent with command_elsewhere().
  void receive_remote_answer(std::uint64_t answer_id, CommandAnswer answer);
  // What the other instances' pages add to this room's presence.
  void set_remote_figures(const Figures& figures);
  // This instance's own figures, without the other instances'.
  Figures local_figures();

  // Ends every page admitted with ends_on_rotation (kCloseDenied). Returns how many.
  std::size_t revoke_rotating();
  std::size_t member_count();

 private:
  struct Member {
    std::shared_ptr<Peer> peer;
    Role role;
    Admission admission;
    std::uint64_t joined = 0;  // its place in the order of hellos
  };
  using Snapshot = std::shared_ptr<const std::vector<std::shared_ptr<Peer>>>;

  void on_hello(const std::shared_ptr<Peer>& peer, const HelloFrame& hello);
  void on_take_over(const Peer* peer);
  void on_live_item(const Peer* sender, std::string_view text);
  void on_command_answer(const Peer* sender, CommandAnswerFrame answer);
  void answer_expired(std::uint64_t answer_id);
  // Calls the callback awaiting `answer_id`, if it still waits.
  void settle_answer(std::uint64_t answer_id, std::optional<CommandAnswer> answer);
  void on_state(const Peer* sender, StateFrame frame, std::string_view text);
  CommandOutcome on_command(const Peer* sender, const json::value& command,
                            const FramePtr& forwarded_text, AnswerCallback on_answer = {});

  // Callers hold mutex_.
  Figures figures_locked() const;
  Figures local_figures_locked() const;
  // The id under which `on_answer` awaits its answer.
  std::uint64_t await_answer_locked(AnswerCallback on_answer);
  void keep_state_locked(json::object state);
  const std::string* state_text_locked();
  Snapshot snapshot_locked();
  Peer* primary_control_locked() const;
  void presence_changed_locked();
  void flush_presence();

  static void send_all(const Snapshot& peers, const Peer* except, const Outbound& frame);

  const Clock clock_;
  const Scheduler schedule_;
  const Gate gate_;
  const std::size_t max_members_;
  std::function<void()> watcher_;
  std::shared_ptr<RoomLink> link_;

  std::mutex mutex_;
  std::unordered_map<const Peer*, Member> members_;
  std::uint64_t joins_ = 0;  // hellos admitted so far
  // Control connections in the order they said hello.
  std::vector<Peer*> controls_;
  // The control room whose states reach the screens. When it leaves nobody replaces it until a
  // standby asks (takeOver) or a control room joins with none on air, so a reload comes back on
  // air and a standby never starts driving the screens unasked.
  Peer* on_air_ = nullptr;
  FramePtr live_item_;  // the last live item the one on air sent, for control rooms that join
  std::unordered_map<std::uint64_t, AnswerCallback> awaited_answers_;
  std::uint64_t last_answer_id_ = 0;
  // Every member in the order they said hello, rebuilt lazily after a join or leave: a fan-out
  // serves the first joined first, the same order every time.
  Snapshot snapshot_;
  std::optional<json::object> state_;
  std::optional<std::string> state_text_;  // serialised lazily for welcomes and /api/state
  std::int64_t state_stamp_ = 0;           // the kept state's updatedAt
  std::uint64_t remote_seq_ = 0;           // the last state taken from another instance
  Figures remote_;                         // the other instances' pages
  Figures last_local_told_;                // what link_ was last told of ours
  std::uint64_t state_seq_ = 0;
  std::uint64_t revocations_ = 0;  // calls of revoke_rotating()
  Figures last_presence_;
  const Peer* told_on_air_ = nullptr;  // the control room the last presence named on air
  bool presence_pending_ = false;
};

}  // namespace tavelune::relay
