/*
 * Keeps the rooms in use in memory and moves them between the store, the relay hosts and, with a
 * shared store, the bus between instances. Requests come through open_room and pages through
 * adopt; both load a room's record on first use. A background thread writes states and use times
 * back, drops idle rooms and deletes expired ones. mutex_ guards rooms_ and is taken before a
 * room's own mutex_, as is a room's rotation_mutex_; keep that order. Call open, then start, then
 * stop, which the destructor also calls.
 */
#include "cloud/cloud_service.hpp"

#include "cloud/postgres_room_store.hpp"
#include "cloud/sqlite_room_store.hpp"
#include "relay/live_rules.hpp"

#include <boost/asio/post.hpp>

#include <algorithm>
#include <functional>
#include <iostream>

#include <sys/resource.h>
#include <unistd.h>

namespace tavelune::cloud {

namespace net = boost::asio;
namespace fs = std::filesystem;
using bhttp_status = boost::beast::http::status;

namespace {

constexpr std::string_view kStoreFile = "rooms.sqlite3";
constexpr std::string_view kRoomsFolder = "rooms";
// A freshly drawn room id that is already taken is drawn again at most so many times.
constexpr int kRoomIdAttempts = 8;
// Expired rooms deleted per store query.
constexpr std::size_t kSweepBatch = 256;
// The background thread's nice value (the relay threads keep the process's).
constexpr int kBackgroundNice = 10;
// A temporary file no one has written to for this long is a leftover: far past the time an upload
// may go without bytes before it is dropped.
constexpr std::chrono::minutes kLeftoverUntouchedFor{10};

// Relay rooms keep show times (timers) on the real clock, whatever clock the records use.
std::int64_t wall_clock_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

Refusal refusal(bhttp_status status, std::string message) {
  return Refusal{status, std::move(message)};
}

// A loaded room's side of the bus: what its relay room tells the other instances.
class BusLink final : public relay::RoomLink {
 public:
  BusLink(std::shared_ptr<RoomBus> bus, std::string id)
      : bus_(std::move(bus)), id_(std::move(id)) {}
  void state_changed(const relay::FramePtr& frame) override {
    bus_->send(id_, BusKind::state, std::string(frame->payload()));
  }
  void command_elsewhere(const boost::json::object& command,
                         std::optional<std::uint64_t> answer_id) override {
    // answerId is present just when someone waits for the answer; on_bus_message at the receiving
    // end sends one back for such commands.
    boost::json::object message{{"command", command}};
    if (answer_id) message["answerId"] = *answer_id;
    bus_->send(id_, BusKind::command, boost::json::serialize(message));
  }
  void presence_changed(const relay::Figures& local) override { bus_->set_presence(id_, local); }

 private:
  const std::shared_ptr<RoomBus> bus_;
  const std::string id_;
};

}  // namespace

// Each step needs the one before it: the store, the bus if there is a store address, the removal
// of expired rooms, then the folders. Null means a step failed and the service must not be used.
std::shared_ptr<CloudService> CloudService::open(const fs::path& data_dir,
                                                 std::vector<relay::RelayHost*> hosts, Clock clock,
                                                 std::string& error,
                                                 const std::string& store_address) {
  std::error_code ec;
  fs::create_directories(data_dir / kRoomsFolder, ec);
  // A folder that already exists is not an error.
  if (ec) {
    error = "cannot create " + (data_dir / kRoomsFolder).string() + ": " + ec.message();
    return nullptr;
  }
  std::unique_ptr<RoomStore> store;
  // Without an address this instance has its own SQLite file in data_dir; with one it shares a
  // Postgres store and needs the bus to hear of changes made elsewhere.
  if (store_address.empty())
    store = SqliteRoomStore::open(data_dir / kStoreFile, error);
  else
    store = PostgresRoomStore::open(store_address, error);
  if (!store) return nullptr;
  auto service = std::make_shared<CloudService>(std::move(store), data_dir, std::move(hosts),
                                                std::move(clock));
  if (!store_address.empty()) {
    CloudService* self = service.get();  // the bus stops before the service goes
    service->bus_ = RoomBus::open(
        store_address,
        RoomBus::Handlers{
            .message = [self](
                           const std::string& id, const std::string& sender, BusKind kind,
                           std::string_view body) { self->on_bus_message(id, sender, kind, body); },
            .presence =
                [self](const std::string& id, const relay::Figures& others) {
                  if (const auto room = self->loaded(id)) room->room()->set_remote_figures(others);
                },
            .newcomer = [self](const std::string& id) { self->send_kept_state(id); },
            .reconnected =
                [self](const std::string& id) {
                  // The store is read first, so that a rotation, name or state missed while
                  // disconnected is taken in before this instance sends out the state it keeps.
                  self->refresh_from_store(id);
                  self->send_kept_state(id);
                },
        },
        error);
    if (!service->bus_) return nullptr;
  }
  try {
    // Before the first request, so that a server that was down for months never serves a room
    // that expired meanwhile.
    service->sweep_expired();
  } catch (const std::exception& e) {
    error = std::string("removing expired rooms: ") + e.what();
    return nullptr;
  }
  // Comes after the sweep: a room just removed has no record any more, so a folder the sweep could
  // not delete gets a second try here.
  service->remove_orphan_folders();
  return service;
}

// files_ is built from the store, data_dir_ and clock_, so those members must be declared before
// it. nowhere_ is a relay room whose gate admits nobody and whose scheduler drops its tasks; pages
// asking for a room that does not exist are put there.
CloudService::CloudService(std::unique_ptr<RoomStore> store, fs::path data_dir,
                           std::vector<relay::RelayHost*> hosts, Clock clock)
    : store_(std::move(store)),
      data_dir_(std::move(data_dir)),
      hosts_(std::move(hosts)),
      clock_(std::move(clock)),
      files_(*store_, data_dir_ / kRoomsFolder, clock_),
      nowhere_(std::make_shared<relay::Room>(
          wall_clock_ms, [](std::chrono::milliseconds, std::function<void()>) {},
          [](const relay::HelloFrame&) { return std::optional<relay::Admission>(); })),
      save_timer_(background_),
      sweep_timer_(background_) {}

CloudService::~CloudService() { stop(); }

// Both timers are set before the thread starts, because run() returns at once when nothing is
// waiting.
void CloudService::start() {
  repeat(
      save_timer_, store_->shared_by_instances() ? kSharedSaveInterval : kSaveInterval,
      [this] { save_and_unload(); }, "saving rooms");
  repeat(
      sweep_timer_, kExpirySweepInterval, [this] { sweep_expired(); }, "removing expired rooms");
  if (bus_) bus_->start();
  background_thread_ = std::thread([this] {
    // Linux's nice value is per thread: this one alone steps back.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kBackgroundNice);
    background_.run();
  });
}

// A second call, such as the destructor's after an explicit stop, does nothing.
void CloudService::stop() {
  if (stopped_) return;
  stopped_ = true;
  // Cancelled on the background thread, where the timers' handlers run, since a timer must not be
  // used from two threads at once. A cancelled wait ends without setting itself again, and once no
  // work is left run() returns and the join can finish.
  net::post(background_, [this] {
    save_timer_.cancel();
    sweep_timer_.cancel();
  });
  if (background_thread_.joinable()) background_thread_.join();
  try {
    // A last save, after the background thread has ended so that two saves cannot overlap, and
    // before the bus stops, because unloading a room still calls unlisten on it.
    save_and_unload();
  } catch (const std::exception& e) {
    std::cerr << "tavelunelive-server: saving rooms at exit: " << e.what() << std::endl;
  }
  if (bus_) bus_->stop();
}

// Sets the timer again after `step` has finished, so a slow step delays the next round and does
// not overlap with it. The handler keeps a reference to `timer`, which must therefore outlive the
// wait.
void CloudService::repeat(net::steady_timer& timer, std::chrono::milliseconds interval,
                          std::function<void()> step, const char* what) {
  timer.expires_after(interval);
  timer.async_wait([this, &timer, interval, step = std::move(step),
                    what](const boost::system::error_code& ec) mutable {
    // A cancelled timer arrives here with an error, and that ends the repetition.
    if (ec) return;
    try {
      step();
    } catch (const StoreUnavailable&) {
      // The store reported its outage once; the next round tries again.
    } catch (const std::exception& e) {
      // Whatever was not written stays in memory and is tried again next time.
      std::cerr << "tavelunelive-server: " << what << ": " << e.what() << std::endl;
    }
    repeat(timer, interval, std::move(step), what);
  });
}

// May return an empty string, for a name of spaces or control characters alone; create_room and
// rename refuse that.
std::string CloudService::clean_name(std::string_view name) {
  std::string kept;
  kept.reserve(name.size());
  for (char c : name) {
    // Where char is signed, the bytes of UTF-8 from 0x80 up would be negative, compare as less
    // than 0x20 and turn into spaces.
    const auto byte = static_cast<unsigned char>(c);
    // Control characters (line breaks, tabs ...) become spaces; the UTF-8 of everything else stays.
    kept += (byte < 0x20 || byte == 0x7F) ? ' ' : c;
  }
  std::string_view view = kept;
  while (!view.empty() && view.front() == ' ') view.remove_prefix(1);
  while (!view.empty() && view.back() == ' ') view.remove_suffix(1);
  // Cut after trimming, so leading spaces do not use up the limit. The cut may fall just after a
  // space, hence the second trim at the end.
  std::string cut = live::first_chars(view, kMaxRoomNameChars);
  while (!cut.empty() && cut.back() == ' ') cut.pop_back();
  return cut;
}

// The creation is counted against the client before the room is made, and handed back if the
// making fails.
std::variant<CloudService::Created, Refusal> CloudService::create_room(std::string_view name,
                                                                       const std::string& client) {
  const std::string cleaned = clean_name(name);
  if (cleaned.empty()) return refusal(bhttp_status::bad_request, "the name is empty");
  const std::int64_t now = clock_();
  const auto unreachable = [] {
    return refusal(bhttp_status::service_unavailable, "the room store is unreachable: try again");
  };
  try {
    if (!store_->count_creation(client, now, kRoomsPerClientPerHour, kCreationWindowMs))
      return refusal(bhttp_status::too_many_requests,
                     "too many rooms created from this connection");
  } catch (const StoreUnavailable&) {
    return unreachable();
  } catch (const std::exception& e) {
    std::cerr << "tavelunelive-server: counting a room creation: " << e.what() << std::endl;
    return refusal(bhttp_status::internal_server_error, "cannot create the room");
  }
  // A creation that failed on our side does not count against the client.
  const auto give_back = [&] {
    try {
      store_->uncount_creation(client, now);
    } catch (const std::exception&) {
      // The count then simply expires with the hour.
    }
  };

  Created created;
  created.name = cleaned;
  created.control_key = new_control_key();
  // Both keys follow from the control key, the role and a generation. rotate derives them again
  // with a higher generation, so the control key stays the same while these two change.
  created.remote_key = derive_role_key(created.control_key, KeyRole::remote, 0);
  created.view_key = derive_role_key(created.control_key, KeyRole::view, 0);
  RoomRecord record;
  record.name = cleaned;
  record.control_digest = digest_of(created.control_key);
  record.remote_digest = digest_of(created.remote_key);
  record.view_digest = digest_of(created.view_key);
  record.created_at = now;
  record.used_at = now;
  try {
    // A false result means the id is taken, and another is drawn. created.id stays empty until a
    // record is stored, so it both ends the loop and tells success from failure below.
    for (int attempt = 0; attempt < kRoomIdAttempts && created.id.empty(); ++attempt) {
      record.id = new_room_id();
      if (store_->create(record)) created.id = record.id;
    }
  } catch (const StoreUnavailable&) {
    give_back();
    return unreachable();
  } catch (const std::exception& e) {
    // No return here: the empty id leads to the common failure answer below, which also gives the
    // count back.
    std::cerr << "tavelunelive-server: creating a room: " << e.what() << std::endl;
  }
  if (created.id.empty()) {
    give_back();
    return refusal(bhttp_status::internal_server_error, "cannot create the room");
  }
  return created;
}

// The order of the checks decides the answer: 404 for a malformed id, without asking the store, or
// for an unknown room; 401 for a missing or wrong key; 403 for a key of this room that grants too
// little. Failures of the store are thrown to the caller.
std::variant<CloudRoomPtr, Refusal> CloudService::open_room(std::string_view id,
                                                            std::optional<std::string_view> key,
                                                            Right needed) {
  if (!is_room_id(id)) return refusal(bhttp_status::not_found, "no such room");
  auto room = find_or_load(id);
  if (!room) return refusal(bhttp_status::not_found, "no such room");
  if (!key) return refusal(bhttp_status::unauthorized, "this room needs its key");
  const auto role = room->role_of(*key);
  if (!role) return refusal(bhttp_status::unauthorized, "not a key of this room");
  if (!grants(*role, needed))
    return refusal(bhttp_status::forbidden, "this key does not grant that right");
  // Comes after the checks, so refused requests do not count as use and cannot keep a room from
  // expiring.
  room->touch(clock_());
  return room;
}

std::variant<std::string, Refusal> CloudService::rename(CloudRoom& room, std::string_view name) {
  std::string cleaned = clean_name(name);
  if (cleaned.empty()) return refusal(bhttp_status::bad_request, "the name is empty");
  // The store comes first: if it throws or no longer has the room, the name in memory and on the
  // other instances stays as it was.
  if (!store_->rename(room.id(), cleaned)) return refusal(bhttp_status::not_found, "no such room");
  {
    std::lock_guard lock(room.mutex_);
    room.name_ = cleaned;
  }
  if (bus_) bus_->send(room.id(), BusKind::renamed, cleaned);
  return cleaned;
}

std::variant<CloudService::Rotated, Refusal> CloudService::rotate(CloudRoom& room,
                                                                  std::string_view control_key) {
  // Held across the store write, so two rotations in this process cannot start from the same
  // generation. role_of takes just mutex_, so key checks go on meanwhile.
  std::lock_guard rotation(room.rotation_mutex_);
  Rotated rotated;
  // From generation 3, the new keys are derived for 4, and the store is told both the generation
  // it should still hold and the new digests.
  const std::uint64_t from = room.gen();
  rotated.gen = from + 1;
  rotated.remote_key = derive_role_key(control_key, KeyRole::remote, rotated.gen);
  rotated.view_key = derive_role_key(control_key, KeyRole::view, rotated.gen);
  const KeyDigest remote = digest_of(rotated.remote_key);
  const KeyDigest view = digest_of(rotated.view_key);
  if (!store_->rotate(room.id(), from, remote, view)) {
    // Another instance sharing the store rotated first, or the room is gone.
    return refusal(bhttp_status::conflict, "the room changed meanwhile: try again");
  }
  {
    std::lock_guard lock(room.mutex_);
    room.gen_ = rotated.gen;
    room.remote_ = remote;
    room.view_ = view;
  }
  // Comes after the digests have changed, so a page that is cut off and returns with its old key
  // fails in role_of.
  room.room()->revoke_rotating();
  room.feed()->revoke_rotating();
  // The other instances read the new digests from the store and end their pages of the old keys.
  if (bus_) bus_->send(room.id(), BusKind::rotated, std::to_string(rotated.gen));
  return rotated;
}

UploadPlan CloudService::plan_media_upload(std::string_view id, std::optional<std::string_view> key,
                                           std::string_view content_type,
                                           std::optional<std::uint64_t> content_length) {
  // The key first: a stranger learns nothing about the room from the other answers.
  auto opened = open_room(id, key, Right::control);
  if (auto* refused = std::get_if<Refusal>(&opened)) return *refused;
  const auto* type = media::media_type_for(content_type);
  if (!type) return refusal(bhttp_status::unsupported_media_type, media::accepted_types_text());
  return files_.plan_media(std::get<CloudRoomPtr>(opened), *type, content_length);
}

UploadPlan CloudService::plan_backup_upload(std::string_view id,
                                            std::optional<std::string_view> key,
                                            std::optional<std::uint64_t> content_length) {
  auto opened = open_room(id, key, Right::control);
  if (auto* refused = std::get_if<Refusal>(&opened)) return *refused;
  return files_.plan_backup(std::get<CloudRoomPtr>(opened), content_length);
}

void CloudService::adopt(std::string_view id, net::ip::tcp::socket&& socket,
                         std::string handshake_answer, std::string early_bytes,
                         common::ClientSlot client) {
  // An id that cannot be a room's still gets its connection taken over, on the first host and in
  // nowhere_, whose gate refuses the hello.
  if (!is_room_id(id))
    return hosts_.front()->adopt(std::move(socket), std::move(handshake_answer),
                                 std::move(early_bytes), std::move(client),
                                 [nowhere = nowhere_] { return nowhere; });
  // The page waits on the host its room lives on.
  auto find_room = [weak = weak_from_this(),
                    id = std::string(id)]() -> std::shared_ptr<relay::Room> {
    // Holds the service weakly, so a waiting connection does not keep it alive. nowhere_ says that
    // there is no such room; null says that it could not be looked up, because the service is gone
    // or the store failed.
    const auto service = weak.lock();
    if (!service) return nullptr;
    try {
      const auto room = service->find_or_load(id);
      return room ? room->room() : service->nowhere_;
    } catch (const StoreUnavailable&) {
      return nullptr;  // reported once by the store
    } catch (const std::exception& e) {
      std::cerr << "tavelunelive-server: loading room " << id << ": " << e.what() << std::endl;
      return nullptr;
    }
  };
  host_for(id).adopt(std::move(socket), std::move(handshake_answer), std::move(early_bytes),
                     std::move(client), std::move(find_room));
}

// Depends just on the id and the list of hosts, so adopt and load_locked agree on where a room
// lives. With 4 hosts, a hash of 10 gives host 10 % 4 = 2. The list must not be empty.
relay::RelayHost& CloudService::host_for(std::string_view id) const {
  return *hosts_[std::hash<std::string_view>{}(id) % hosts_.size()];
}

// The lock is held during the store query, so two callers cannot load the same room twice; a slow
// query holds up the other lookups as well. Null means the store has no such room.
CloudRoomPtr CloudService::find_or_load(std::string_view id) {
  std::lock_guard lock(mutex_);
  if (const auto found = rooms_.find(std::string(id)); found != rooms_.end()) return found->second;
  const auto record = store_->find(id);
  if (!record) return nullptr;
  return load_locked(*record);
}

// The caller must hold mutex_. The room enters rooms_ at the end, once its relay room, feed and
// bus link are in place.
CloudRoomPtr CloudService::load_locked(const RoomRecord& record) {
  relay::RelayHost& host = host_for(record.id);
  auto room = std::make_shared<CloudRoom>(record, host);
  // Timers hold the relay room while they wait, so an unloaded room never meets a late timer.
  auto self = std::make_shared<std::weak_ptr<relay::Room>>();
  // The relay room needs its scheduler before it exists itself, so the scheduler reads a weak
  // pointer that is filled in after construction.
  auto schedule = [self, &ioc = host.context()](std::chrono::milliseconds delay,
                                                std::function<void()> task) {
    auto timer = std::make_shared<net::steady_timer>(ioc, delay);
    // The handler owns the timer, which would otherwise be destroyed and cancelled on return.
    // `keep` also raises the relay room's use count, which save_and_unload takes as a sign that it
    // is not idle.
    timer->async_wait(
        [timer, keep = self->lock(), task = std::move(task)](const boost::system::error_code& ec) {
          if (!ec) task();
        });
  };
  // The CloudRoom owns the relay room, which owns this gate: a shared pointer back would form a
  // cycle, and the room would never be freed.
  auto gate = [weak = std::weak_ptr<CloudRoom>(room),
               clock = clock_](const relay::HelloFrame& hello) -> std::optional<relay::Admission> {
    const auto cloud_room = weak.lock();
    if (!cloud_room || !hello.key) return std::nullopt;
    const auto role = cloud_room->role_of(*hello.key);
    if (!role || !grants(*role, right_for(hello.role))) return std::nullopt;
    cloud_room->touch(clock());
    // The first flag is true for the remote and control keys; the second for the remote and view
    // keys, the two that a rotation replaces.
    return relay::Admission{grants(*role, Right::command), *role != KeyRole::control};
  };
  room->room_ = std::make_shared<relay::Room>(wall_clock_ms, std::move(schedule), std::move(gate),
                                              kMaxPagesPerRoom);
  *self = room->room_;
  // The room starts without a state (its control room publishes one when it reconnects), but the
  // loss is said.
  if (record.state && !room->room_->restore_state(*record.state))
    std::cerr << "tavelunelive-server: room " << record.id
              << ": its kept state cannot be read back and is dropped" << std::endl;
  room->feed_ = feed::NowFeed::attach(room->room_, host.context());
  // Linked after the kept state is restored, so the restoring sends nothing to the other
  // instances.
  if (bus_) {
    room->room_->link(std::make_shared<BusLink>(bus_, record.id));
    bus_->listen(record.id);
  }
  rooms_.emplace(record.id, room);
  return room;
}

// Looks in memory alone, so bus messages about a room nobody uses here do not load it.
CloudRoomPtr CloudService::loaded(std::string_view id) const {
  std::lock_guard lock(mutex_);
  const auto found = rooms_.find(std::string(id));
  return found == rooms_.end() ? nullptr : found->second;
}

void CloudService::on_bus_message(const std::string& id, const std::string& sender, BusKind kind,
                                  std::string_view body) {
  const auto room = loaded(id);
  if (!room) return;
  // Gives nothing for a body that is not a JSON object, and the message is then ignored.
  const auto object = [&]() -> std::optional<boost::json::object> {
    boost::system::error_code ec;
    auto parsed = boost::json::parse(body, ec);
    if (ec || !parsed.is_object()) return std::nullopt;
    return std::move(parsed.as_object());
  };
  const auto answer_id = [](const boost::json::object& message) -> std::optional<std::uint64_t> {
    const auto* field = message.if_contains("answerId");
    if (!field || !field->is_number()) return std::nullopt;
    boost::system::error_code ec;
    // A negative or fractional number fails the conversion and counts as no id.
    const auto value = field->to_number<std::uint64_t>(ec);
    return ec ? std::nullopt : std::optional<std::uint64_t>(value);
  };
  switch (kind) {
    case BusKind::state:
      room->room()->receive_remote_state(body);
      break;
    case BusKind::command: {
      const auto message = object();
      const auto* command = message ? message->if_contains("command") : nullptr;
      if (!command || !command->is_object()) break;
      relay::AnswerCallback on_answer;
      if (const auto awaited = answer_id(*message)) {
        // The control room's answer goes back to the instance that waits for it; none in time
        // and that instance gives up by itself.
        on_answer = [bus = bus_, id, sender,
                     awaited = *awaited](std::optional<relay::CommandAnswer> answer) {
          if (!answer) return;
          bus->send(id, BusKind::answer,
                    boost::json::serialize(boost::json::object{{"to", sender},
                                                               {"answerId", awaited},
                                                               {"ok", answer->ok},
                                                               {"error", answer->error}}));
        };
      }
      room->room()->receive_remote_command(command->as_object(), std::move(on_answer));
      break;
    }
    case BusKind::answer: {
      const auto message = object();
      if (!message) break;
      const auto* to = message->if_contains("to");
      const auto* ok = message->if_contains("ok");
      const auto* error = message->if_contains("error");
      const auto awaited = answer_id(*message);
      // The answer names the instance that asked; the others drop it here, as they do one without
      // an id or a boolean "ok".
      if (!to || !to->is_string() || to->get_string() != bus_->instance_id() || !awaited || !ok ||
          !ok->is_bool())
        break;
      room->room()->receive_remote_answer(
          *awaited, relay::CommandAnswer{ok->get_bool(), error && error->is_string()
                                                             ? std::string(error->get_string())
                                                             : std::string()});
      break;
    }
    case BusKind::renamed: {
      // Changes just the copy in memory: the sender wrote the store before it sent this.
      std::lock_guard lock(room->mutex_);
      room->name_ = std::string(body);
      break;
    }
    case BusKind::rotated:
      // The message does not carry the digests, so they are read from the store.
      refresh_from_store(id);
      break;
  }
}

void CloudService::send_kept_state(const std::string& id) {
  const auto room = loaded(id);
  if (!room) return;
  const auto kept = room->room()->kept_state();
  // A room without a kept state has nothing to send.
  if (kept.json)
    bus_->send(id, BusKind::state, std::string(relay::state_frame(*kept.json)->payload()));
}

void CloudService::refresh_from_store(const std::string& id) {
  const auto room = loaded(id);
  if (!room) return;
  std::optional<RoomRecord> record;
  try {
    // Read before any lock is taken, so a slow store does not hold up key checks. The record may
    // therefore be out of date by the time it is used.
    record = store_->find(id);
  } catch (const std::exception&) {
    return;  // the store reports its own outage; the next reconnection reads again
  }
  if (!record) return;
  bool rotated = false;
  {
    std::lock_guard rotation(room->rotation_mutex_);
    std::lock_guard lock(room->mutex_);
    room->name_ = record->name;
    // Keeps an out-of-date record from undoing a rotation: with generation 5 in memory and 4 in
    // the record, the keys stay as they are.
    if (record->gen > room->gen_) {
      room->gen_ = record->gen;
      room->remote_ = record->remote_digest;
      room->view_ = record->view_digest;
      rotated = true;
    }
  }
  // Done after both locks are released, and just when the keys did change, so an ordinary
  // reconnection does not cut off pages.
  if (rotated) {
    room->room()->revoke_rotating();
    room->feed()->revoke_rotating();
  }
  if (record->state)
    room->room()->receive_remote_state(relay::state_frame(*record->state)->payload());
}

// Works on a copy of the list, so mutex_ is free while states are serialised and written. It
// collects what changed, writes it in one call, notes what was saved and then unloads idle rooms.
void CloudService::save_and_unload() {
  std::vector<CloudRoomPtr> loaded;
  {
    std::lock_guard lock(mutex_);
    loaded.reserve(rooms_.size());
    for (const auto& [id, room] : rooms_) loaded.push_back(room);
  }
  const std::int64_t now = clock_();
  std::vector<RoomStore::Activity> activity;
  std::vector<std::pair<CloudRoomPtr, std::uint64_t>> saved_versions;
  for (const auto& room : loaded) {
    // A page connected all along counts as use, even if nobody joined for months.
    if (room->room()->member_count() > 0 || room->feed()->streams() > 0) room->touch(now);
    std::uint64_t saved_version = 0;
    {
      std::lock_guard lock(room->mutex_);
      saved_version = room->saved_state_version_;
    }
    // Serialised only when it changed.
    const bool state_changed = room->room()->state_version() != saved_version;
    const auto kept =
        state_changed ? room->room()->kept_state() : relay::Room::Kept{saved_version, {}};
    // A state another instance sent is written by that instance: each is written once.
    const bool write_state = state_changed && !kept.from_elsewhere;
    std::lock_guard lock(room->mutex_);
    // Use times are written once they have moved by kUseResolutionMs, which spares a write for
    // each small step.
    const bool use_moved = room->used_at_ - room->saved_used_at_ >= kUseResolutionMs;
    if (!write_state && !use_moved) {
      // Nothing to write, but the version is noted, so a state that came from another instance is
      // not serialised again next round.
      room->saved_state_version_ = kept.version;
      continue;
    }
    activity.push_back(RoomStore::Activity{room->id_, room->used_at_,
                                           write_state ? kept.json : std::nullopt, kept.stamp});
    saved_versions.emplace_back(room, kept.version);
  }
  // If this throws, the saved versions and times below stay as they were, and the next round
  // collects the same changes again.
  store_->save_activity(activity);
  for (std::size_t i = 0; i < activity.size(); ++i) {
    auto& [room, version] = saved_versions[i];
    std::lock_guard lock(room->mutex_);
    // The version that was serialised, not the current one: a change made during the write still
    // differs from it and is saved next round.
    room->saved_state_version_ = version;
    room->saved_used_at_ = activity[i].used_at;
  }
  // Unloading needs a use count of 1, which these copies would prevent. Rooms written in this
  // round are still held by saved_versions and wait for a later one.
  loaded.clear();

  std::lock_guard lock(mutex_);
  for (auto it = rooms_.begin(); it != rooms_.end();) {
    const CloudRoomPtr& room = it->second;
    // The inner block releases the room's mutex before erase, which may destroy the room and that
    // mutex with it. mutex_ stays locked throughout, so nobody can take a new reference from the
    // registry between check and erase.
    bool idle = false;
    {
      std::lock_guard room_lock(room->mutex_);
      // Only the registry holds it (no request, page or timer does), everything is saved, and
      // nothing happened for a while.
      idle = room.use_count() == 1 && room->room_.use_count() == 1 &&
             room->room_->member_count() == 0 && now - room->used_at_ >= kUnloadAfterIdleMs &&
             room->room_->state_version() == room->saved_state_version_ &&
             room->used_at_ == room->saved_used_at_;
    }
    // Comes before the erase, which destroys the id that it reads.
    if (idle && bus_) bus_->unlisten(it->first);
    it = idle ? rooms_.erase(it) : std::next(it);
  }
}

std::size_t CloudService::sweep_expired() {
  // Rooms last used before this time have expired.
  const std::int64_t cutoff = clock_() - kUnusedLifetimeMs;
  // Another instance sharing the store is sweeping: its turn covers these rooms too.
  if (!store_->begin_sweep()) return 0;
  // Ends the sweep on each way out, exceptions included; otherwise the turn would stay taken. The
  // destructor must not throw, hence the catch.
  struct TurnBack {
    RoomStore& store;
    ~TurnBack() {
      try {
        store.end_sweep();
      } catch (const std::exception&) {
        // The lock goes with the connection that lost it.
      }
    }
  } turn_back{*store_};
  std::size_t removed = 0;
  for (;;) {
    const auto ids = store_->unused_since(cutoff, kSweepBatch);
    std::size_t removed_here = 0;
    for (const auto& id : ids) {
      {
        // Held from the check to the erase, so find_or_load cannot load the room while its record
        // is being removed.
        std::lock_guard lock(mutex_);
        if (const auto loaded = rooms_.find(id); loaded != rooms_.end()) {
          // Its use time in memory is the newest. Being loaded is not use: a request refused
          // for its key, or a hello refused at the gate, loads the room too.
          const CloudRoomPtr& room = loaded->second;
          std::lock_guard room_lock(room->mutex_);
          if (room->used_at_ >= cutoff || room->room_->member_count() > 0 ||
              room->feed_->streams() > 0)
            continue;
        }
        // The store has the last word, and a room it keeps is left alone, folder included.
        if (!store_->remove_if_unused(id, cutoff)) continue;
        // Pages still connected without a hello are refused at it: their gate has no room left.
        if (rooms_.erase(id) && bus_) bus_->unlisten(id);
      }
      std::error_code ec;
      // Done without the lock, as deleting files can take long. A failure is logged and the sweep
      // goes on; remove_orphan_folders tries again at the next start.
      fs::remove_all(files_.folder(id), ec);
      if (ec)
        std::cerr << "tavelunelive-server: removing " << files_.folder(id) << ": " << ec.message()
                  << std::endl;
      ++removed_here;
    }
    removed += removed_here;
    // A batch that is not full was the last. A full one of which nothing was removed, such as 256
    // rooms all in use, would come back the same and loop for ever.
    if (ids.size() < kSweepBatch || removed_here == 0) break;
  }
  return removed;
}

void CloudService::remove_orphan_folders() {
  std::error_code ec;
  // If the folder cannot be listed, the iterator starts at its end and nothing is removed.
  for (const auto& entry : fs::directory_iterator(data_dir_ / kRoomsFolder, ec)) {
    const std::string name = entry.path().filename().string();
    // Entries that are not folders named like a room are left untouched.
    if (!is_room_id(name) || !entry.is_directory()) continue;
    if (store_->exists(name)) {
      // Other instances sharing the folder may be receiving files into it right now: only what
      // nobody has written to for a while is a leftover.
      media::MediaStore::remove_leftovers(entry.path(), kLeftoverUntouchedFor);
      backup::LibraryBackups::remove_leftovers(entry.path() / kBackupsFolder,
                                               kLeftoverUntouchedFor);
      continue;
    }
    std::error_code ignored;
    fs::remove_all(entry.path(), ignored);
  }
}

std::size_t CloudService::loaded_rooms() const {
  std::lock_guard lock(mutex_);
  return rooms_.size();
}

}  // namespace tavelune::cloud
