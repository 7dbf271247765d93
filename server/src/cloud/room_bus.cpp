/*
 * Carries messages and per-room figures between server instances through PostgreSQL notifications.
 * Callers only append operations to a queue under the mutex; one thread running the io_context
 * takes them in batches, writes them in a transaction and reads what the others notified. While it
 * runs, that thread alone uses the connection, the set of rooms and this instance's own figures,
 * whereas the queue, the stop flag and the others' figures are shared under the mutex. A lost
 * connection is closed and retried with a growing delay, then rooms and figures are written again.
 * The calls go open(), start(), stop().
 */
#include "cloud/room_bus.hpp"

#include "cloud/pg_session.hpp"
#include "cloud/postgres_room_store.hpp"
#include "cloud/store_address.hpp"
#include "common/random_hex.hpp"

#include <libpq-fe.h>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/post.hpp>

#include <array>
#include <iostream>
#include <map>

namespace tavelune::cloud {

namespace net = boost::asio;

namespace {

// on_notification() cuts the sender off each payload at this fixed offset, so instance_ must be
// exactly this long.
constexpr std::size_t kInstanceIdDigits = 32;
// A presence notification saying the instance no longer serves the room.
constexpr std::string_view kGone = "-";
// Shares the one-byte kind position with kInRow and the BusKind values, so it must differ from all
// of them.
constexpr char kPresence = 'p';
// The payload names a row of bus_messages instead of carrying the message.
constexpr char kInRow = '@';
// After a reconnection the store is read again once the other instances have saved what they
// sent meanwhile (they save every kSharedSaveInterval).
constexpr std::chrono::milliseconds kResyncAgainAfter{1200};
// Instances silent this long are deleted with their rows (they count for nothing long before).
constexpr std::chrono::minutes kForgetInstanceAfter{10};

// on_notification() checks this prefix and cuts it off to get the room id back.
std::string channel_of(std::string_view room) { return "tl_" + std::string(room); }

// A connected control room with 12 clients gives "1 12", which figures_from() reads back on the
// receiving side.
std::string figures_text(const relay::Figures& figures) {
  return std::string(figures.control_connected ? "1 " : "0 ") + std::to_string(figures.clients);
}

// Strict inverse of figures_text(): without a 0 or 1, a space and at least one digit there is no
// result, and the notification is ignored.
std::optional<relay::Figures> figures_from(std::string_view text) {
  if (text.size() < 3 || (text[0] != '0' && text[0] != '1') || text[1] != ' ') return std::nullopt;
  int clients = 0;
  for (char c : text.substr(2)) {
    // Tested before each further digit, so clients is at most 1,000,000 when multiplied and
    // 10,000,009 at the end, well inside an int.
    if (c < '0' || c > '9' || clients > 1'000'000) return std::nullopt;
    clients = clients * 10 + (c - '0');
  }
  return relay::Figures{text[0] == '1', clients};
}

// Blocks until connected, failed or timed out. The result may be null or a failed connection: the
// caller must check PQstatus() and release even a failed one with PQfinish().
PGconn* connect_to(const std::string& address) {
  const std::string timeout = std::to_string(kConnectTimeoutSeconds);
  const std::array<const char*, 4> keys{"dbname", "connect_timeout", "application_name", nullptr};
  const std::array<const char*, 4> values{address.c_str(), timeout.c_str(),
                                          "tavelunelive-server bus", nullptr};
  // The final 1 lets libpq expand dbname, so address may be a whole connection string or URI.
  PGconn* conn = PQconnectdbParams(keys.data(), values.data(), 1);
  // By default libpq prints the server's notices to stderr; this drops them.
  if (conn)
    PQsetNoticeProcessor(
        conn, [](void*, const char*) {}, nullptr);
  return conn;
}

// LISTEN and UNLISTEN take a name, not a parameter: quoted by libpq (room ids are plain anyway).
std::string with_channel(PGconn* conn, const char* verb, std::string_view room) {
  // PostgreSQL folds an unquoted name to lower case, while pg_notify() takes the channel as it is;
  // quoting keeps the two equal.
  const std::string channel = channel_of(room);
  char* quoted = PQescapeIdentifier(conn, channel.data(), channel.size());
  if (!quoted) throw std::runtime_error(pg::first_line(PQerrorMessage(conn)));
  std::string statement = std::string(verb) + " " + quoted;
  PQfreemem(quoted);
  return statement;
}

}  // namespace

// Takes over conn, which disconnect() later closes. The socket stays unassigned until start().
RoomBus::RoomBus(std::string address, PGconn* conn)
    : address_(std::move(address)),
      instance_(common::random_hex(kInstanceIdDigits)),
      socket_(ioc_),
      heartbeat_timer_(ioc_),
      reconnect_timer_(ioc_),
      resync_timer_(ioc_),
      conn_(conn),
      delay_(kFirstReconnectDelay) {}

// Connects on the calling thread, so it may block there. The handlers are set before the bus
// thread exists and not changed afterwards, which is why that thread reads them without the mutex.
std::shared_ptr<RoomBus> RoomBus::open(const std::string& address, Handlers handlers,
                                       std::string& error) {
  PGconn* conn = connect_to(address);
  const std::string shown = "link between instances, " + redacted_address(address);
  if (!conn) {
    error = shown + ": out of memory";
    return nullptr;
  }
  if (PQstatus(conn) != CONNECTION_OK) {
    error = shown + ": " + pg::first_line(PQerrorMessage(conn));
    // Even a failed connection has to be freed, and only after its error message has been copied.
    PQfinish(conn);
    return nullptr;
  }
  auto bus = std::make_shared<RoomBus>(address, conn);
  bus->handlers_ = std::move(handlers);
  return bus;
}

// A bus opened but never started has no thread to disconnect on: stop() then returns early and the
// connection is closed here.
RoomBus::~RoomBus() {
  stop();
  if (conn_) disconnect();
}

// The setup is posted before the thread runs, so it comes ahead of operations queued after this
// call.
void RoomBus::start() {
  socket_.assign(PQsocket(conn_));
  net::post(ioc_, [this] {
    after_connect(false);
    // Armed even if after_connect() has just lost the connection: heartbeat() skips its queries
    // while there is none and rearms itself.
    heartbeat_timer_.expires_after(kHeartbeatInterval);
    heartbeat_timer_.async_wait([this](const boost::system::error_code& ec) {
      if (!ec) heartbeat();
    });
  });
  thread_ = std::thread([this] {
    // Keeps run() from returning when no handler is pending, so the thread lasts until
    // ioc_.stop().
    auto work = net::make_work_guard(ioc_);
    ioc_.run();
  });
}

// Setting stopped_ first makes enqueue() drop whatever comes later, so the queue taken below is
// the last. The first call waits for the bus thread to end and so must not come from a handler,
// which runs on that thread; a later call returns at once.
void RoomBus::stop() {
  {
    std::lock_guard lock(mutex_);
    if (stopped_) return;
    stopped_ = true;
  }
  if (!thread_.joinable()) return;
  net::post(ioc_, [this] {
    std::vector<Op> ops;
    {
      std::lock_guard lock(mutex_);
      ops.swap(queue_);
    }
    run_ops(std::move(ops));
    // The others stop counting this instance's pages at once rather than after its silence.
    if (conn_) {
      try {
        pg::Session session(conn_);
        session.exec("BEGIN");
        // Notifications of a transaction go out at COMMIT, so the others hear of the departure
        // together with the deletion of the rows.
        for (const auto& room : rooms_) notify(room, kPresence, kGone);
        session.exec("DELETE FROM presence WHERE instance = $1", {pg::text(instance_)});
        session.exec("DELETE FROM instances WHERE id = $1", {pg::text(instance_)});
        session.exec("COMMIT");
      } catch (const std::exception&) {
        // Its rows then stop counting with its silence.
      }
      disconnect();
    }
    heartbeat_timer_.cancel();
    reconnect_timer_.cancel();
    resync_timer_.cancel();
    // run() returns once this handler ends, which lets the join() below finish.
    ioc_.stop();
  });
  thread_.join();
}

void RoomBus::listen(const std::string& room) { enqueue(Op{Op::Type::listen, room, {}, {}, {}}); }

void RoomBus::unlisten(const std::string& room) {
  enqueue(Op{Op::Type::unlisten, room, {}, {}, {}});
}

void RoomBus::send(const std::string& room, BusKind kind, std::string body) {
  // The lock ends with this block because enqueue() takes the same non-recursive mutex. The test
  // relies on what the bus thread last heard of the others; an instance that joins later is
  // covered by the newcomer handler.
  if (kind != BusKind::rotated && kind != BusKind::renamed) {
    std::lock_guard lock(mutex_);
    if (!others_.served_elsewhere(room)) return;
  }
  enqueue(Op{Op::Type::message, room, kind, std::move(body), {}});
}

// run_ops() skips figures of a room that is not listened to, so listen() must come first.
void RoomBus::set_presence(const std::string& room, const relay::Figures& figures) {
  enqueue(Op{Op::Type::presence, room, {}, {}, figures});
}

// At most one flush() is posted for all operations waiting, so a burst becomes one batch and one
// transaction. After stop() an operation is dropped silently.
void RoomBus::enqueue(Op op) {
  std::lock_guard lock(mutex_);
  if (stopped_) return;
  queue_.push_back(std::move(op));
  if (flush_posted_) return;
  flush_posted_ = true;
  net::post(ioc_, [this] { flush(); });
}

void RoomBus::flush() {
  std::vector<Op> ops;
  {
    std::lock_guard lock(mutex_);
    ops.swap(queue_);
    // Cleared under the same lock as the swap: an operation added before it is in ops, and one
    // added after it posts a new flush().
    flush_posted_ = false;
  }
  run_ops(std::move(ops));
}

// Works in two passes. The first brings rooms_, mine_ and others_ up to date, connection or not,
// and marks what needs no writing; the second writes the rest in queue order in one transaction.
// Messages that arrive while the connection is down are dropped.
void RoomBus::run_ops(std::vector<Op> ops) {
  if (ops.empty()) return;
  // Of several states of one room waiting together only the newest matters.
  std::vector<bool> skip(ops.size(), false);
  {
    std::set<std::string> newer_state;
    // Walked from the back, so the first state met for a room is its newest. Of states S1, S2 for
    // one room and T1 for another, S2 and T1 are sent and S1 is skipped; commands and answers all
    // stay.
    for (std::size_t i = ops.size(); i-- > 0;)
      if (ops[i].type == Op::Type::message && ops[i].kind == BusKind::state &&
          !newer_state.insert(ops[i].room).second)
        skip[i] = true;
  }
  std::vector<std::string> joined;
  for (std::size_t i = 0; i < ops.size(); ++i) {
    Op& op = ops[i];
    switch (op.type) {
      case Op::Type::listen:
        // A repeated listen is skipped, so it does not reset the figures already held for the
        // room.
        if (rooms_.insert(op.room).second) {
          mine_[op.room] = {};
          joined.push_back(op.room);
        } else {
          skip[i] = true;
        }
        break;
      case Op::Type::unlisten:
        if (rooms_.erase(op.room) == 0) {
          skip[i] = true;
        } else {
          mine_.erase(op.room);
          // send() reads others_ from other threads, hence the lock; rooms_ and mine_ need none.
          std::lock_guard lock(mutex_);
          others_.forget(op.room);
        }
        break;
      case Op::Type::presence:
        // Without this test, mine_[] would create an entry for a room that is not served.
        if (rooms_.contains(op.room))
          mine_[op.room] = op.figures;
        else
          skip[i] = true;
        break;
      case Op::Type::message:
        break;
    }
  }
  // While the connection is down only what we serve is kept: after_connect() writes it all.
  if (!connected()) return;
  try {
    pg::Session session(conn_);
    // LISTEN, UNLISTEN and pg_notify() all take effect at COMMIT, so the batch reaches the others
    // as a whole or, after an error, not at all.
    session.exec("BEGIN");
    for (std::size_t i = 0; i < ops.size(); ++i) {
      if (skip[i]) continue;
      const Op& op = ops[i];
      switch (op.type) {
        case Op::Type::listen:
          session.exec(with_channel(conn_, "LISTEN", op.room).c_str());
          // The row starts with zero figures, and a presence operation later in the batch updates
          // it. The first pass has already put those figures in mine_, so the notification below
          // carries them.
          session.exec(
              "INSERT INTO presence (room_id, instance, on_air, clients) VALUES ($1, $2, false, "
              "0) ON CONFLICT (room_id, instance) DO NOTHING",
              {pg::text(op.room), pg::text(instance_)});
          // Always: the instances already serving the room learn of us from it.
          notify(op.room, kPresence, figures_text(mine_[op.room]));
          break;
        case Op::Type::unlisten:
          session.exec(with_channel(conn_, "UNLISTEN", op.room).c_str());
          session.exec("DELETE FROM presence WHERE room_id = $1 AND instance = $2",
                       {pg::text(op.room), pg::text(instance_)});
          notify(op.room, kPresence, kGone);
          break;
        case Op::Type::presence: {
          session.exec(
              "INSERT INTO presence (room_id, instance, on_air, clients) VALUES ($1, $2, $3, $4) "
              "ON CONFLICT (room_id, instance) DO UPDATE SET on_air = excluded.on_air, "
              "clients = excluded.clients",
              {pg::text(op.room), pg::text(instance_),
               pg::text(op.figures.control_connected ? "true" : "false"),
               pg::integer(op.figures.clients)});
          // With nobody else on the room the row is enough: an instance that joins reads it in
          // reread_presence().
          bool elsewhere = false;
          {
            // The lock covers only the lookup, so callers of send() do not wait while notify()
            // talks to the database.
            std::lock_guard lock(mutex_);
            elsewhere = others_.served_elsewhere(op.room);
          }
          if (elsewhere) notify(op.room, kPresence, figures_text(op.figures));
          break;
        }
        case Op::Type::message:
          notify(op.room, static_cast<char>(op.kind), op.body);
          break;
      }
    }
    session.exec("COMMIT");
    // Read only after COMMIT, when LISTEN is active: a change notified earlier is in the rows, and
    // a later one arrives as a notification. Reading before it could miss one in between.
    if (!joined.empty()) reread_presence(joined);
  } catch (const pg::ConnectionLost& e) {
    // after_connect() writes rooms and figures again from rooms_ and mine_; the messages of this
    // batch are not repeated.
    return lost(e.what());
  } catch (const std::exception& e) {
    std::cerr << "tavelunelive-server: telling the other instances: " << e.what() << std::endl;
    // Ends the failed transaction so that the connection can be used again. PQexec() reports an
    // error in its result and does not throw inside this handler.
    if (conn_ && PQstatus(conn_) == CONNECTION_OK) PQclear(PQexec(conn_, "ROLLBACK"));
  }
  // While waiting for query results libpq may also have read notifications off the socket. The
  // socket does not become readable again for those, so they are fetched here.
  if (conn_) drain_notifications();
}

// Builds the payload as sender id, one kind byte, then body. Callers have a transaction open, so a
// row and the notification naming it become visible together.
void RoomBus::notify(const std::string& room, char kind, std::string_view body) {
  pg::Session session(conn_);
  std::string payload = instance_ + kind;
  payload += body;
  // The id and the kind byte take 33 bytes, which leaves 7966: a body of 7966 bytes goes inline,
  // one of 7967 into a row.
  if (payload.size() > kMaxNotifyPayload) {
    // The row starts with the real kind, since the notification's own kind byte is then kInRow.
    std::string row(1, kind);
    row += body;
    const auto id =
        session.exec("INSERT INTO bus_messages (body) VALUES ($1) RETURNING id", {pg::text(row)})
            .text(0, 0);
    payload = instance_ + kInRow + id;
  }
  session.exec("SELECT pg_notify($1, $2)", {pg::text(channel_of(room)), pg::text(payload)});
}

// Waits for the socket to become readable without reading, which is left to libpq. One call covers
// one event, so on_readable() calls it again.
void RoomBus::watch() {
  socket_.async_wait(net::posix::stream_descriptor::wait_read,
                     [this, connection = connection_](const boost::system::error_code& ec) {
                       // A wait of a connection since replaced finds nothing to read.
                       if (ec || connection != connection_ || !conn_) return;
                       on_readable();
                     });
}

// PQconsumeInput() only moves arrived bytes into libpq's buffers; PQnotifies() then hands the
// notifications out.
void RoomBus::on_readable() {
  if (!PQconsumeInput(conn_)) return lost(pg::first_line(PQerrorMessage(conn_)));
  drain_notifications();
  // If draining lost the connection, the next watch() comes from after_connect() instead.
  if (conn_) watch();
}

// An error in one notification, a handler's exception included, is logged and the loop goes on;
// only a lost connection ends it early.
void RoomBus::drain_notifications() {
  while (conn_) {
    PGnotify* note = PQnotifies(conn_);
    if (!note) return;
    // Copied so that the note is freed before on_notification(), which may throw.
    const std::string channel = note->relname ? note->relname : "";
    const std::string payload = note->extra ? note->extra : "";
    PQfreemem(note);
    try {
      on_notification(channel, payload);
    } catch (const pg::ConnectionLost& e) {
      return lost(e.what());
    } catch (const std::exception& e) {
      std::cerr << "tavelunelive-server: a message from another instance: " << e.what()
                << std::endl;
    }
  }
}

// The size test guarantees that a kind byte follows the id. PostgreSQL also delivers our own
// notifications to us, hence the sender test, and one for a room just left may still have been
// waiting.
void RoomBus::on_notification(std::string_view channel, std::string_view payload) {
  if (!channel.starts_with("tl_") || payload.size() <= kInstanceIdDigits) return;
  const std::string room(channel.substr(3));
  const std::string sender(payload.substr(0, kInstanceIdDigits));
  if (sender == instance_ || !rooms_.contains(room)) return;
  char kind = payload[kInstanceIdDigits];
  std::string body(payload.substr(kInstanceIdDigits + 1));
  if (kind == kInRow) {
    pg::Session session(conn_);
    const auto row =
        session.exec("SELECT body FROM bus_messages WHERE id = $1::bigint", {pg::text(body)});
    if (!row.rows()) return;  // past its lifetime
    const std::string stored = row.text(0, 0);
    if (stored.empty()) return;
    // From here on the message is handled as if it had come inline; a kind of kInRow found in a
    // row is not looked up again.
    kind = stored[0];
    body = stored.substr(1);
  }
  if (kind == kPresence) {
    InstancePresence::Change change;
    {
      // Released before apply(), which locks the same mutex and calls handlers.
      std::lock_guard lock(mutex_);
      if (body == kGone) {
        change = others_.remove(room, sender);
      } else if (const auto figures = figures_from(body)) {
        change = others_.put(room, sender, *figures);
      } else {
        return;
      }
    }
    return apply(room, change);
  }
  // BusKind has char as its fixed underlying type, so the cast is defined for every byte and an
  // unknown one reaches default.
  switch (static_cast<BusKind>(kind)) {
    case BusKind::state:
    case BusKind::command:
    case BusKind::answer:
    case BusKind::rotated:
    case BusKind::renamed:
      if (handlers_.message) handlers_.message(room, sender, static_cast<BusKind>(kind), body);
      break;
    default:
      break;  // a kind from a later version
  }
}

// Handlers are called with the mutex released, so they may call send() or set_presence(), which
// lock it.
void RoomBus::apply(const std::string& room, const InstancePresence::Change& change) {
  if (change.sum_changed && handlers_.presence) {
    relay::Figures sum;
    {
      std::lock_guard lock(mutex_);
      sum = others_.sum(room);
    }
    handlers_.presence(room, sum);
  }
  if (change.newcomer && handlers_.newcomer) handlers_.newcomer(room);
}

// Replaces what is known of the others in these rooms with what the store holds, which makes up
// for missed notifications and leaves out instances gone silent. Database errors pass to the
// caller.
void RoomBus::reread_presence(const std::vector<std::string>& rooms) {
  if (rooms.empty()) return;
  // Room ids are lower-case letters and digits: an array literal needs no quoting.
  std::string array = "{";
  // Rooms ab1 and cd2 give {ab1,cd2}: the size exceeds 1 once an id follows the brace.
  for (const auto& room : rooms) array += (array.size() > 1 ? "," : "") + room;
  array += "}";
  pg::Session session(conn_);
  // Heartbeats are written and compared with the database's now(), so the instances' own clocks do
  // not matter.
  const auto rows = session.exec(
      "SELECT p.room_id, p.instance, p.on_air, p.clients FROM presence p "
      "JOIN instances i ON i.id = p.instance WHERE p.room_id = ANY($1::text[]) "
      "AND p.instance <> $2 AND i.heard_at > now() - make_interval(secs => $3)",
      {pg::text(array), pg::text(instance_), pg::integer(kInstanceSilenceLimit.count())});
  std::map<std::string, std::vector<std::pair<std::string, relay::Figures>>> found;
  for (int i = 0; i < rows.rows(); ++i)
    found[rows.text(i, 0)].emplace_back(
        rows.text(i, 1),
        relay::Figures{rows.text(i, 2) == "t", static_cast<int>(rows.integer(i, 3))});
  // Goes through the rooms asked for, not the rows found: a room without rows gets an empty list,
  // so instances that are gone do not linger.
  for (const auto& room : rooms) {
    // A room joined and left within one batch is still in the list but no longer in rooms_.
    if (!rooms_.contains(room)) continue;
    InstancePresence::Change change;
    {
      std::lock_guard lock(mutex_);
      change = others_.replace(room, found[room]);
    }
    apply(room, change);
  }
}

// Each instance does the cleaning for all of them; where another was quicker, the deletes find no
// rows.
void RoomBus::heartbeat() {
  if (conn_) {
    try {
      pg::Session session(conn_);
      session.exec(
          "INSERT INTO instances (id, heard_at) VALUES ($1, now()) "
          "ON CONFLICT (id) DO UPDATE SET heard_at = now()",
          {pg::text(instance_)});
      reread_presence(std::vector<std::string>(rooms_.begin(), rooms_.end()));
      session.exec("DELETE FROM bus_messages WHERE sent_at < now() - make_interval(secs => $1)",
                   {pg::integer(kBusMessageLifetime.count())});
      const auto forget = std::chrono::duration_cast<std::chrono::seconds>(kForgetInstanceAfter);
      // Presence rows go first, because the subselect needs the instance rows that the next
      // statement deletes.
      session.exec(
          "DELETE FROM presence WHERE instance IN (SELECT id FROM instances "
          "WHERE heard_at < now() - make_interval(secs => $1))",
          {pg::integer(forget.count())});
      session.exec("DELETE FROM instances WHERE heard_at < now() - make_interval(secs => $1)",
                   {pg::integer(forget.count())});
    } catch (const pg::ConnectionLost& e) {
      lost(e.what());
    } catch (const std::exception& e) {
      std::cerr << "tavelunelive-server: instance heartbeat: " << e.what() << std::endl;
    }
    if (conn_) drain_notifications();
  }
  // Rearmed with or without a connection, so the beat resumes after an outage. The interval runs
  // from the end of the work, so slow queries delay the next beat rather than overlap it.
  heartbeat_timer_.expires_after(kHeartbeatInterval);
  heartbeat_timer_.async_wait([this](const boost::system::error_code& ec) {
    if (!ec) heartbeat();
  });
}

// Rebuilds the session from rooms_ and mine_, as neither LISTEN nor settings outlive a connection.
// again is false only for the call from start().
void RoomBus::after_connect(bool again) {
  try {
    pg::Session session(conn_);
    // What passes here lives as long as the connections do (a database that restarts drops
    // them, and every instance then reads the store again): no commit needs to wait for its
    // write-ahead log to reach the disk.
    session.exec("SET synchronous_commit = off");
    session.exec("BEGIN");
    // The others join presence with instances, so without this row they would not count our
    // figures.
    session.exec(
        "INSERT INTO instances (id, heard_at) VALUES ($1, now()) "
        "ON CONFLICT (id) DO UPDATE SET heard_at = now()",
        {pg::text(instance_)});
    for (const auto& room : rooms_) {
      const relay::Figures& figures = mine_[room];
      session.exec(with_channel(conn_, "LISTEN", room).c_str());
      session.exec(
          "INSERT INTO presence (room_id, instance, on_air, clients) VALUES ($1, $2, $3, $4) "
          "ON CONFLICT (room_id, instance) DO UPDATE SET on_air = excluded.on_air, "
          "clients = excluded.clients",
          {pg::text(room), pg::text(instance_),
           pg::text(figures.control_connected ? "true" : "false"), pg::integer(figures.clients)});
      notify(room, kPresence, figures_text(figures));
    }
    session.exec("COMMIT");
    reread_presence(std::vector<std::string>(rooms_.begin(), rooms_.end()));
  } catch (const pg::ConnectionLost& e) {
    return lost(e.what());
  } catch (const std::exception& e) {
    std::cerr << "tavelunelive-server: joining the other instances: " << e.what() << std::endl;
    // Here any error gives up the connection, as it may not be listening to its rooms; the next
    // attempt starts the setup afresh.
    return lost(e.what());
  }
  watch();
  if (!again || !handlers_.reconnected) return;
  // A handler that calls listen() or unlisten() only queues the change, so rooms_ stays as it is
  // during the loop.
  for (const auto& room : rooms_) handlers_.reconnected(room);
  // A new expiry cancels a wait left from an earlier reconnection, so the second reading follows
  // the latest one.
  resync_timer_.expires_after(kResyncAgainAfter);
  resync_timer_.async_wait([this](const boost::system::error_code& ec) {
    if (ec || !conn_) return;
    for (const auto& room : rooms_) handlers_.reconnected(room);
  });
}

// Blocks the bus thread while it tries; callers can still queue meanwhile. A failure goes back to
// lost(), which schedules the next attempt.
void RoomBus::connect() {
  PGconn* conn = connect_to(address_);
  if (!conn || PQstatus(conn) != CONNECTION_OK) {
    const std::string why = conn ? pg::first_line(PQerrorMessage(conn)) : "out of memory";
    if (conn) PQfinish(conn);
    return lost(why);
  }
  conn_ = conn;
  // Lets watch() tell a wait left over from the previous connection from a current one.
  ++connection_;
  socket_.assign(PQsocket(conn_));
  down_ = false;
  delay_ = kFirstReconnectDelay;
  after_connect(true);
}

void RoomBus::lost(const std::string& /*why*/) {
  // Not reported here: the store, which the save loop uses every kSharedSaveInterval, reports
  // the same outage once; a lone dropped connection is back within the back-off.
  disconnect();
  down_ = true;
  reconnect_timer_.expires_after(delay_);
  // The wait above keeps the old value; the doubled one is for the next failure. A first delay d
  // gives d, 2d, 4d and so on up to the cap, until connect() succeeds.
  delay_ = std::min(delay_ * 2, std::chrono::milliseconds(kMaxReconnectDelay));
  reconnect_timer_.async_wait([this](const boost::system::error_code& ec) {
    if (!ec) connect();
  });
}

// Without a connection it does nothing, so lost() may also follow a failed connect(). The socket
// is released before PQfinish(), otherwise both would close the same descriptor.
void RoomBus::disconnect() {
  if (!conn_) return;
  // libpq owns the descriptor and closes it.
  if (socket_.is_open()) socket_.release();
  PQfinish(conn_);
  conn_ = nullptr;
}

}  // namespace tavelune::cloud
