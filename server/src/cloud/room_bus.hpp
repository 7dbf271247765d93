// What one instance tells the others sharing its PostgreSQL store about the rooms they serve
// together: LISTEN/NOTIFY on a channel per room, on a connection of its own whose socket the bus
// thread watches (no polling). A room is listened to while it is loaded here, so an instance only
// hears of its own rooms and the database does the filtering. A payload past what NOTIFY carries
// goes in a row of bus_messages, the notification naming it.
//
// Each instance writes its figures per room in `presence` and its heartbeat in `instances`; the
// rows of an instance silent for kInstanceSilenceLimit stop counting. A state or a command is
// only sent for a room another instance serves: rooms whose pages all meet on one instance cost
// the database nothing. After the connection is back (with the store's back-off), every room is
// listened to again and on_reconnected() lets the service re-read what it may have missed.
#pragma once

#include "cloud/instance_presence.hpp"
#include "relay/frames.hpp"

#include <boost/asio/io_context.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/asio/steady_timer.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

struct pg_conn;

namespace tavelune::cloud {

// How often an instance says it is alive and re-reads the others' presence; one silent for the
// limit is taken for dead, so that its pages stop counting within 30 s of its death.
inline constexpr std::chrono::seconds kHeartbeatInterval{5};
inline constexpr std::chrono::seconds kInstanceSilenceLimit{25};
// What a notification carries at most (PostgreSQL's limit is 8000 bytes).
inline constexpr std::size_t kMaxNotifyPayload = 7999;
// Rows of large messages are deleted once every instance has long read them.
inline constexpr std::chrono::seconds kBusMessageLifetime{60};

enum class BusKind : char {
  state = 's',    // a "state" frame the room took
  command = 'c',  // a command for the control room on air elsewhere, perhaps awaiting an answer
  answer = 'a',   // its control room's answer, for the instance that awaits it
  rotated = 'k',  // the room's keys changed in the store
  renamed = 'n',  // the room's new name
};

class RoomBus : public std::enable_shared_from_this<RoomBus> {
 public:
  // Called on the bus thread; they may block on the store, not on the bus.
  struct Handlers {
    std::function<void(const std::string& room, const std::string& sender, BusKind kind,
                       std::string_view body)>
        message;
    // The other instances' figures for the room changed.
    std::function<void(const std::string& room, const relay::Figures& others)> presence;
    // Another instance started serving the room: it may lack our latest state.
    std::function<void(const std::string& room)> newcomer;
    // The connection is back: messages of the room may have been missed meanwhile.
    std::function<void(const std::string& room)> reconnected;
  };

  // Connects to `address`; nothing, with `error` set, when it cannot.
  static std::shared_ptr<RoomBus> open(const std::string& address, Handlers handlers,
                                       std::string& error);
  ~RoomBus();

  void start();
  // Sends what is queued, takes this instance's presence out of the store and disconnects.
  void stop();

  void listen(const std::string& room);
  void unlisten(const std::string& room);
  // A state, a command or an answer goes only to a room another instance serves; key and name
  // changes to every instance that has the room loaded.
  void send(const std::string& room, BusKind kind, std::string body);
  // This instance's own figures for the room.
  void set_presence(const std::string& room, const relay::Figures& figures);

  const std::string& instance_id() const { return instance_; }

  RoomBus(std::string address, pg_conn* conn);

 private:
  struct Op {
    enum class Type { listen, unlisten, message, presence } type;
    std::string room;
    BusKind kind = BusKind::state;
    std::string body;
    relay::Figures figures;
  };

  void enqueue(Op op);
  // On the bus thread.
  void flush();
  void run_ops(std::vector<Op> ops);
  void watch();
  void on_readable();
  void drain_notifications();
  void on_notification(std::string_view channel, std::string_view payload);
  void heartbeat();
  void reread_presence(const std::vector<std::string>& rooms);
  void notify(const std::string& room, char kind, std::string_view body);
  void apply(const std::string& room, const InstancePresence::Change& change);
  void connect();
  void after_connect(bool again);
  void lost(const std::string& why);
  void disconnect();
  bool connected() const { return conn_ != nullptr; }

  const std::string address_;
  const std::string instance_;
  Handlers handlers_;

  boost::asio::io_context ioc_;
  boost::asio::posix::stream_descriptor socket_;
  boost::asio::steady_timer heartbeat_timer_;
  boost::asio::steady_timer reconnect_timer_;
  boost::asio::steady_timer resync_timer_;
  std::thread thread_;

  std::mutex mutex_;  // the fields up to stopped_
  std::vector<Op> queue_;
  bool flush_posted_ = false;
  InstancePresence others_;
  bool stopped_ = false;

  // The bus thread's alone.
  pg_conn* conn_ = nullptr;
  std::uint64_t connection_ = 0;  // connections made so far
  std::set<std::string> rooms_;   // listened to
  std::unordered_map<std::string, relay::Figures> mine_;
  bool down_ = false;
  std::chrono::milliseconds delay_;
};

}  // namespace tavelune::cloud
