/*
 * Shares one show state among the peers of a room and decides who may change it. Peers join
 * through a hello; one control room is on air, and its states are kept and sent to the others.
 * Commands go to that control room, or through the link to another instance that has one, or else
 * are applied to the kept state here. Members, state and figures change under mutex_, which the
 * methods ending in _locked expect to be held, while frames are delivered after it is released.
 * state_seq_ numbers the states, so that a queue can tell a late one when threads overtake each
 * other.
 */
#include "relay/room.hpp"

#include "common/finite_numbers.hpp"
#include "common/throttled_log.hpp"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace tavelune::relay {

namespace {

// A state's stamp: its updatedAt, 0 when it has none a page could read.
std::int64_t stamp_of(const json::object& state) {
  const auto* stamp = state.if_contains("updatedAt");
  if (!stamp) return 0;
  if (stamp->is_int64()) return stamp->get_int64();
  if (stamp->is_uint64())
    return static_cast<std::int64_t>(
        std::min<std::uint64_t>(stamp->get_uint64(), static_cast<std::uint64_t>(INT64_MAX)));
  if (stamp->is_double()) {
    const double value = stamp->get_double();
    // Converting a double outside the int64 range is undefined, so the ends are clamped first:
    // 1e19 becomes INT64_MAX, and 1500.7 is cut to 1500.
    if (value >= 9.2e18) return INT64_MAX;
    if (value <= -9.2e18) return INT64_MIN;
    return static_cast<std::int64_t>(value);
  }
  return 0;
}

}  // namespace

Room::Room(Clock clock, Scheduler schedule, Gate gate, std::size_t max_members)
    : clock_(std::move(clock)),
      schedule_(std::move(schedule)),
      gate_(std::move(gate)),
      max_members_(max_members) {}

void Room::receive(const std::shared_ptr<Peer>& peer, std::string_view text) {
  InboundRefusal why{};
  auto frame = parse_inbound(text, &why);
  if (!frame) {
    // Malformed frames are a page's bug and stay silent; an out-of-range number is what a hostile
    // page would send to break every other page's welcome.
    if (why == InboundRefusal::non_finite_number)
      common::malformed_requests_log().print("dropped a /ws frame holding a number out of range");
    return;
  }
  if (auto* hello = std::get_if<HelloFrame>(&*frame)) return on_hello(peer, *hello);
  if (auto* state = std::get_if<StateFrame>(&*frame))
    return on_state(peer.get(), std::move(*state), text);
  if (auto* command = std::get_if<CommandFrame>(&*frame)) {
    // The received text goes along with the parsed command, so that it can be forwarded without
    // serialising it again.
    on_command(peer.get(), command->command, make_frame(text));
    return;
  }
  if (std::holds_alternative<TakeOverFrame>(*frame)) return on_take_over(peer.get());
  if (std::holds_alternative<LiveItemFrame>(*frame)) return on_live_item(peer.get(), text);
  if (auto* answer = std::get_if<CommandAnswerFrame>(&*frame))
    on_command_answer(peer.get(), std::move(*answer));
}

void Room::on_hello(const std::shared_ptr<Peer>& peer, const HelloFrame& hello) {
  // Each round notes the revocation count, asks the gate unlocked, then compares. If the count
  // goes from 3 to 4 while the gate decides, revoke_rotating could not find this page among the
  // members, so the gate is asked again.
  for (;;) {
    std::uint64_t revocations = 0;
    {
      std::lock_guard lock(mutex_);
      // A second hello on the same connection changes nothing: the role is fixed by the first.
      if (members_.contains(peer.get())) return;
      revocations = revocations_;
    }
    // The gate may read a store: decided outside the lock.
    Admission admission;
    if (gate_) {
      const auto decided = gate_(hello);
      if (!decided) return peer->refuse(kCloseDenied);
      admission = *decided;
    }
    FramePtr welcome;
    FramePtr live_item;
    std::uint64_t seq = 0;
    {
      std::lock_guard lock(mutex_);
      // Keys were revoked while the gate decided, perhaps too late to see this page: again.
      if (admission.ends_on_rotation && revocations != revocations_) continue;
      if (members_.size() < max_members_) {
        // The lock was released since the first check, so another hello of the same peer may have
        // joined meanwhile; that one sends the welcome.
        if (!members_.emplace(peer.get(), Member{peer, hello.role, admission, ++joins_}).second)
          return;
        std::optional<bool> active;
        if (hello.role == Role::control) {
          controls_.push_back(peer.get());
          // The first control room takes the air when nobody holds it; a later one starts on
          // standby and is told so by active.
          if (!on_air_) on_air_ = peer.get();
          active = on_air_ == peer.get();
          live_item = live_item_;
        }
        // The cached recipient list lacks the new page, so it must go before the next state is
        // sent.
        snapshot_.reset();
        // Text and sequence number are read under the same lock, so the number carried by the
        // welcome belongs to the state it shows.
        welcome = welcome_frame(figures_locked(), state_text_locked(), active);
        seq = state_seq_;
        presence_changed_locked();
      }
    }
    // No welcome was built because the room already had max_members_ pages.
    if (!welcome) return peer->refuse(kCloseTryAgainLater);
    peer->admitted();
    peer->deliver(Outbound{std::move(welcome), FrameKind::ordered, seq});
    if (live_item) peer->deliver(Outbound{std::move(live_item), FrameKind::ordered, 0});
    return;
  }
}

void Room::on_take_over(const Peer* peer) {
  std::lock_guard lock(mutex_);
  auto found = members_.find(peer);
  if (found == members_.end() || found->second.role != Role::control) return;
  if (on_air_ == peer) return;
  // The one on air, if any, steps back to standby.
  on_air_ = found->second.peer.get();
  // The figures may be the same after a handover, but flush_presence also compares who is on air,
  // so the control rooms still learn of it.
  presence_changed_locked();
}

void Room::on_live_item(const Peer* sender, std::string_view text) {
  std::vector<std::shared_ptr<Peer>> standbys;
  FramePtr frame;
  {
    std::lock_guard lock(mutex_);
    // The null test matters when nobody is on air: on_air_ is then null too and would equal a null
    // sender.
    if (on_air_ != sender || sender == nullptr) return;
    frame = make_frame(text);
    // Kept for control rooms that join later; on_hello sends it to them after the welcome.
    live_item_ = frame;
    for (Peer* control : controls_)
      if (control != sender) standbys.push_back(members_.at(control).peer);
  }
  for (const auto& peer : standbys) peer->deliver(Outbound{frame, FrameKind::ordered, 0});
}

void Room::leave(const Peer* peer) {
  // Locals are destroyed in reverse order, so declaring this before the lock guard lets the mutex
  // go first.
  std::shared_ptr<Peer> departing;  // released outside the lock
  std::lock_guard lock(mutex_);
  auto found = members_.find(peer);
  if (found == members_.end()) return;
  departing = std::move(found->second.peer);
  members_.erase(found);
  std::erase(controls_, peer);
  // No standby is promoted here. The air stays free until a control room asks to take over or a
  // new one says hello.
  if (on_air_ == peer) on_air_ = nullptr;
  snapshot_.reset();
  presence_changed_locked();
}

void Room::on_state(const Peer* sender, StateFrame frame, std::string_view text) {
  Snapshot peers;
  Outbound out;
  {
    std::lock_guard lock(mutex_);
    // Only the control room on air writes the show; a second one's states are dropped so that
    // opening another control room never replaces what is on the screens.
    if (primary_control_locked() != sender || sender == nullptr) return;
    keep_state_locked(std::move(frame.state));
    // The peers get the text as received; the parsed copy serves the kept state and later
    // welcomes.
    out = Outbound{make_frame(text), FrameKind::state, ++state_seq_};
    peers = snapshot_locked();
  }
  send_all(peers, sender, out);
  // The lock is free by now, so the watcher can read the room through its locking methods.
  if (watcher_) watcher_();
  if (link_) link_->state_changed(out.text);
}

bool Room::receive_remote_state(std::string_view frame_text) {
  auto frame = parse_inbound(frame_text);
  auto* state = frame ? std::get_if<StateFrame>(&*frame) : nullptr;
  if (!state) return false;
  Snapshot peers;
  Outbound out;
  {
    std::lock_guard lock(mutex_);
    // Stamps only move forward, whichever instance a state comes from; the same state again
    // (another instance catching up on us) is not sent twice.
    if (state_ && (stamp_of(state->state) < state_stamp_ || state->state == *state_)) return false;
    keep_state_locked(std::move(state->state));
    out = Outbound{make_frame(frame_text), FrameKind::state, ++state_seq_};
    // Marks the newest state as another instance's. The next local state raises state_seq_ past
    // this value, and kept_state then reports it as ours.
    remote_seq_ = state_seq_;
    peers = snapshot_locked();
  }
  send_all(peers, nullptr, out);
  // Unlike on_state, this does not tell the link, which would send the state back to where states
  // like it come from.
  if (watcher_) watcher_();
  return true;
}

void Room::receive_remote_command(const json::object& command, AnswerCallback on_answer) {
  std::shared_ptr<Peer> control;
  std::optional<std::uint64_t> answer_id;
  {
    std::lock_guard lock(mutex_);
    Peer* primary = primary_control_locked();
    // With no control room on air here the command is dropped, and on_answer is not called.
    if (!primary) return;
    control = members_.at(primary).peer;
    if (on_answer) answer_id = await_answer_locked(std::move(on_answer));
  }
  if (answer_id) schedule_(kCommandAnswerWait, [this, id = *answer_id] { answer_expired(id); });
  control->deliver(Outbound{command_frame(command, answer_id), FrameKind::ordered, 0});
}

void Room::receive_remote_answer(std::uint64_t answer_id, CommandAnswer answer) {
  settle_answer(answer_id, std::move(answer));
}

void Room::set_remote_figures(const Figures& figures) {
  std::lock_guard lock(mutex_);
  // Equal figures stop here, so repeated reports from the link schedule no presence flush.
  if (figures == remote_) return;
  remote_ = figures;
  presence_changed_locked();
}

Figures Room::local_figures() {
  std::lock_guard lock(mutex_);
  return local_figures_locked();
}

// Replaces the state together with its stamp and drops the cached text, which state_text_locked
// builds again when needed. state_seq_ is left to the caller: a new state raises it, a restored
// one does not.
void Room::keep_state_locked(json::object state) {
  state_stamp_ = stamp_of(state);
  state_ = std::move(state);
  state_text_.reset();
}

CommandOutcome Room::command(const live::Command& command, AnswerCallback on_answer) {
  const json::value record = live::to_json(command);
  // The null sender skips the membership check, and without a received text on_command builds the
  // frame itself.
  return on_command(nullptr, record, nullptr, std::move(on_answer));
}

void Room::on_command_answer(const Peer* sender, CommandAnswerFrame answer) {
  {
    std::lock_guard lock(mutex_);
    const auto member = members_.find(sender);
    // The role is checked, not who is on air, so a control room that has since stepped back to
    // standby can still answer.
    if (member == members_.end() || member->second.role != Role::control) return;
  }
  settle_answer(answer.answer_id, CommandAnswer{answer.ok, std::move(answer.error)});
}

void Room::answer_expired(std::uint64_t answer_id) { settle_answer(answer_id, std::nullopt); }

std::uint64_t Room::await_answer_locked(AnswerCallback on_answer) {
  const std::uint64_t id = ++last_answer_id_;
  awaited_answers_.emplace(id, std::move(on_answer));
  return id;
}

// An answer and its expiry both end here. Whichever comes first takes the callback out of the map,
// so it runs at most once, and it runs unlocked so that it may call the room again.
void Room::settle_answer(std::uint64_t answer_id, std::optional<CommandAnswer> answer) {
  AnswerCallback callback;
  {
    std::lock_guard lock(mutex_);
    auto awaited = awaited_answers_.find(answer_id);
    if (awaited == awaited_answers_.end()) return;  // answered already, or expired
    callback = std::move(awaited->second);
    awaited_answers_.erase(awaited);
  }
  callback(std::move(answer));
}

// Chooses one of three ways under the lock: the local control room on air, then one on another
// instance, then the room itself. The frame, the timer and the link are handled after unlocking.
CommandOutcome Room::on_command(const Peer* sender, const json::value& command,
                                const FramePtr& forwarded_text, AnswerCallback on_answer) {
  Snapshot peers;
  Outbound out;
  std::shared_ptr<Peer> control;
  std::optional<std::uint64_t> answer_id;
  bool elsewhere = false;
  {
    std::lock_guard lock(mutex_);
    // Frames before hello count for nothing, and so do commands from pages admitted only to
    // watch.
    if (sender) {
      const auto member = members_.find(sender);
      if (member == members_.end() || !member->second.admission.may_command)
        return CommandOutcome::ignored;
    }
    Peer* primary = primary_control_locked();
    if (primary) {
      // The control room on air would only get its own command back.
      if (primary == sender) return CommandOutcome::ignored;
      control = members_.at(primary).peer;
    } else {
      // The control room on air is on another instance: it executes the command, and no
      // instance applies it itself.
      elsewhere = link_ && remote_.control_connected;
      // as_object() below throws on anything else, so other values are turned away before an
      // answer is awaited.
      if (elsewhere && !command.is_object()) return CommandOutcome::ignored;
    }
    // Registered just for commands that are forwarded. For an ignored or applied one on_answer is
    // not called, and the returned outcome is all the caller gets.
    if ((control || elsewhere) && on_answer) answer_id = await_answer_locked(std::move(on_answer));
  }
  if (answer_id) schedule_(kCommandAnswerWait, [this, id = *answer_id] { answer_expired(id); });
  if (elsewhere) {
    link_->command_elsewhere(command.as_object(), answer_id);
    return CommandOutcome::forwarded;
  }
  if (control) {
    // The received text can be shared as it is unless an answer id has to be written into the
    // frame.
    auto text = forwarded_text && !answer_id ? forwarded_text
                                             : command_frame(command.as_object(), answer_id);
    control->deliver(Outbound{std::move(text), FrameKind::ordered, 0});
    return CommandOutcome::forwarded;
  }
  {
    std::lock_guard lock(mutex_);
    const auto parsed = live::parse_command(command);
    if (!parsed || !live::applies_without_control(parsed->type)) return CommandOutcome::ignored;
    const std::int64_t now = clock_();
    if (!state_) state_ = live::default_live_state(now);
    live::apply_without_control(*state_, *parsed, now);
    // Moves the state out and back in, so that state_stamp_ follows the new updatedAt and the old
    // cached text is dropped; otherwise the next line would send the text from before the command.
    keep_state_locked(std::move(*state_));
    out = Outbound{state_frame(*state_text_locked()), FrameKind::state, ++state_seq_};
    peers = snapshot_locked();
  }
  send_all(peers, nullptr, out);
  if (watcher_) watcher_();
  if (link_) link_->state_changed(out.text);
  return CommandOutcome::applied;
}

std::optional<std::string> Room::state_json() {
  std::lock_guard lock(mutex_);
  const auto* text = state_text_locked();
  if (!text) return std::nullopt;
  return *text;
}

Figures Room::figures() {
  std::lock_guard lock(mutex_);
  return figures_locked();
}

Room::Kept Room::kept_state() {
  std::optional<json::object> copy;
  std::uint64_t version = 0;
  std::int64_t stamp = 0;
  bool elsewhere = false;
  {
    // Copied under the lock, serialised outside it: a store's thread (perhaps of low priority)
    // never holds the room's lock for long.
    std::lock_guard lock(mutex_);
    version = state_seq_;
    stamp = state_stamp_;
    // The test for 0 covers a room that has had no numbered state, where both counters are 0 and
    // would look equal.
    elsewhere = remote_seq_ != 0 && remote_seq_ == state_seq_;
    // A cached text is copied as it is; without one the object is copied and serialised after
    // unlocking, and that result is not cached.
    if (state_text_) return Kept{version, *state_text_, stamp, elsewhere};
    if (!state_) return Kept{version, std::nullopt, stamp, elsewhere};
    copy = *state_;
  }
  return Kept{version, json::serialize(*copy), stamp, elsewhere};
}

void Room::read_state(const std::function<void(const json::object*, std::uint64_t)>& read) {
  std::lock_guard lock(mutex_);
  // The callback runs with the lock held, so it has to be short, and the pointer is good only
  // until it returns.
  read(state_ ? &*state_ : nullptr, state_seq_);
}

std::uint64_t Room::state_version() {
  std::lock_guard lock(mutex_);
  return state_seq_;
}

bool Room::restore_state(std::string_view json_text) {
  boost::system::error_code ec;
  auto parsed = json::parse(json_text, ec);
  // A text that does not parse, is no object or holds a non-finite number leaves the kept state as
  // it was.
  if (ec || !parsed.is_object() || !common::numbers_finite(parsed)) return false;
  std::lock_guard lock(mutex_);
  keep_state_locked(std::move(parsed.as_object()));
  return true;
}

std::size_t Room::revoke_rotating() {
  std::vector<std::shared_ptr<Peer>> revoked;
  {
    std::lock_guard lock(mutex_);
    // Counted even when no member has to go, because a page may be between the gate's decision and
    // its entry in on_hello.
    ++revocations_;
    for (auto it = members_.begin(); it != members_.end();) {
      if (!it->second.admission.ends_on_rotation) {
        ++it;
        continue;
      }
      std::erase(controls_, it->first);
      if (on_air_ == it->first) on_air_ = nullptr;
      // The reference moves out before the entry is erased, which keeps the peer alive for the
      // refusal after unlocking.
      revoked.push_back(std::move(it->second.peer));
      it = members_.erase(it);
    }
    if (revoked.empty()) return 0;
    snapshot_.reset();
    presence_changed_locked();
  }
  for (const auto& peer : revoked) peer->refuse(kCloseDenied);
  return revoked.size();
}

std::size_t Room::member_count() {
  std::lock_guard lock(mutex_);
  return members_.size();
}

Figures Room::figures_locked() const {
  const Figures local = local_figures_locked();
  // Local {false, 2} and remote {true, 3} give {true, 5}: a control room on either side counts as
  // connected.
  return Figures{local.control_connected || remote_.control_connected,
                 local.clients + remote_.clients};
}

Figures Room::local_figures_locked() const {
  // `clients` counts the pages that said hello other than control rooms: the screens and remotes
  // the operator sees as connected. A control room on standby executes no command, so only one
  // on air counts as connected.
  const int total = static_cast<int>(members_.size());
  // Six members of which two are control rooms make four clients, whether or not one of the two is
  // on air.
  const int controls = static_cast<int>(controls_.size());
  return Figures{on_air_ != nullptr, total - controls};
}

const std::string* Room::state_text_locked() {
  if (!state_) return nullptr;
  if (!state_text_) state_text_ = json::serialize(*state_);
  // The pointer leads into the cache, so it holds only while the lock is held and the state is not
  // replaced.
  return &*state_text_;
}

Room::Snapshot Room::snapshot_locked() {
  if (!snapshot_) {
    std::vector<const Member*> ordered;
    ordered.reserve(members_.size());
    for (const auto& [key, member] : members_) ordered.push_back(&member);
    // The members are not kept in order of arrival, so sorting by joined makes the longest
    // connected page come first.
    std::sort(ordered.begin(), ordered.end(),
              [](const Member* a, const Member* b) { return a->joined < b->joined; });
    auto peers = std::make_shared<std::vector<std::shared_ptr<Peer>>>();
    peers->reserve(ordered.size());
    for (const Member* member : ordered) peers->push_back(member->peer);
    // Later joins and departures drop the room's pointer and leave the list itself alone, so a
    // sender can go through it without the lock.
    snapshot_ = std::move(peers);
  }
  return snapshot_;
}

Peer* Room::primary_control_locked() const { return on_air_; }

void Room::presence_changed_locked() {
  // The first change starts the window and later ones join it: ten pages arriving within it cause
  // one flush.
  if (presence_pending_) return;
  presence_pending_ = true;
  schedule_(kPresenceCoalesceWindow, [this] { flush_presence(); });
}

void Room::flush_presence() {
  Snapshot peers;
  FramePtr frame;
  FramePtr on_air_frame;
  FramePtr standby_frame;
  std::vector<std::pair<std::shared_ptr<Peer>, bool>> controls;  // with whether it is on air
  std::unordered_set<const Peer*> control_set;
  std::optional<Figures> tell_link;
  {
    std::lock_guard lock(mutex_);
    // Cleared under the lock that reads the figures, so a change after this point schedules a
    // flush of its own.
    presence_pending_ = false;
    if (link_) {
      const Figures local = local_figures_locked();
      // The link is told this instance's own figures; the combined ones would hand the remote
      // counts back to it.
      if (local != last_local_told_) tell_link = last_local_told_ = local;
    }
    const Figures now = figures_locked();
    const Peer* on_air = primary_control_locked();
    if (now != last_presence_ || on_air != told_on_air_) {
      last_presence_ = now;
      told_on_air_ = on_air;
      frame = presence_frame(now);
      peers = snapshot_locked();
      // Control rooms are each told whether they are the one on air.
      on_air_frame = presence_frame(now, true);
      standby_frame = presence_frame(now, false);
      controls.reserve(controls_.size());
      for (Peer* control : controls_) {
        controls.emplace_back(members_.at(control).peer, control == on_air);
        control_set.insert(control);
      }
    }
  }
  if (tell_link) link_->presence_changed(*tell_link);
  // peers is set only when the figures or the control room on air changed since the last
  // announcement.
  if (!peers) return;
  const Outbound plain{std::move(frame), FrameKind::ordered, 0};
  for (const auto& peer : *peers)
    if (!control_set.contains(peer.get())) peer->deliver(plain);
  for (const auto& [peer, is_on_air] : controls)
    peer->deliver(Outbound{is_on_air ? on_air_frame : standby_frame, FrameKind::ordered, 0});
}

void Room::send_all(const Snapshot& peers, const Peer* except, const Outbound& frame) {
  if (!peers) return;
  // Peers are compared by address, so a null except sends to the whole list.
  for (const auto& peer : *peers)
    if (peer.get() != except) peer->deliver(frame);
}

}  // namespace tavelune::relay
