// Several cloud instances benchmark: N `tavelunelive-server --cloud` instances on one PostgreSQL
// store behind Debian's nginx with the deployment configuration, R rooms of C pages each (one
// control room, C - 1 outputs), every control room publishing once a second, over loopback.
//
// Phases, each bounded in time:
//   alone   R / N rooms with every page connected straight to one instance: what one instance
//           carries when the rooms are shared out evenly, without the proxy;
//   proxy   every room, every page through nginx;
//   cross   the same with one output of each room connected straight to another instance than
//           the one nginx gives the room (10 % of the pages with 10 pages a room);
//   failover  kill -9 of one instance: its pages (and control rooms) reconnect through nginx as
//           the web client does (400 ms, then doubling), and the control rooms send their state
//           again when the relay holds an older one, as the client does.
// Latency is publish → the last of the room's outputs having the state, for every publish of every
// room; cross-instance latency is publish → the page on the other instance having it. Failover is
// kill → each page of the lost instance having the newest state published before the kill.
//
// The page load comes from G generator processes (one epoll loop each, pinned to a core): a
// process may hold no more descriptors than its hard limit, which 20,000 pages would exceed. They
// share a small control block with the main process and hand their samples over in files.
// Built and run by bench/scale/run.sh, which also starts PostgreSQL.

#include "../shared/ws_load.hpp"

#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/syscall.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>

namespace {

using namespace bench;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr auto kCreateTimeout = 300s;
constexpr auto kConnectTimeout = 120s;
constexpr auto kPublishPeriod = 1s;
// Every room has published at least once before samples are taken.
constexpr auto kWarmUp = 1500ms;
// After the last publish of a phase, for its deliveries to arrive.
constexpr auto kStragglerWait = 1500ms;
constexpr auto kFailoverLimit = 20s;
// The web client's reconnection delays.
constexpr auto kFirstReconnectDelay = 400ms;
constexpr auto kMaxReconnectDelay = 5s;
constexpr int kMaxInFlightConnects = 64;
// Between closing the pages that move to another place and opening them there.
constexpr auto kMoveGap = 300ms;
constexpr std::size_t kReadChunk = 64 * 1024;
constexpr int kMaxGenerators = 16;
constexpr double kTargetProxyRatio = 1.3;
constexpr double kTargetCrossRatio = 2.0;
constexpr double kTargetFailoverSeconds = 3.0;

struct Options {
  std::string server;
  std::string nginx = "/usr/sbin/nginx";
  std::string deploy;  // server/deploy
  int pg_port = 0;     // the store's cluster, for its write figures (password in PGPASSWORD)
  int instances = 4;
  int rooms = 2000;
  int clients = 10;
  std::size_t size = 1024;
  int seconds = 20;  // per condition
  int blocks = 2;    // the conditions alternate in this many blocks
  int threads = 2;   // per instance
  // The instances and nginx share one set of cores, as on a host where neither is pinned: a hop
  // through nginx is two wake-ups of a worker, and one held to a few cores of its own waits for
  // whatever else runs there.
  std::string instance_cores = "0-11";
  std::string nginx_cores = "0-11";
  int nginx_workers = 3;
  std::string nginx_main;  // more directives for nginx's main context, for trying its settings
  bool split_instance_cores = false;  // each instance on a share of them instead of all of them
  int slice_us = 0;  // the scheduler slice of every process started here; 0: the kernel's
  std::vector<int> load_cores{12, 13, 14};
};

struct RoomKeys {
  std::string id, control, view;
  int home = -1;  // the instance nginx sends it to
};

// --- Plain HTTP on a blocking socket ------------------------------------------------------------

std::string exchange(int port, const std::string& request) {
  const int fd = connect_loopback(port, true);
  if (fd < 0) return {};
  timeval timeout{10, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  write_all_nonblocking(fd, request);
  std::string answer;
  char chunk[4096];
  for (ssize_t n; (n = recv(fd, chunk, sizeof chunk, 0)) > 0;)
    answer.append(chunk, static_cast<std::size_t>(n));
  close(fd);
  return answer;
}

std::string json_field(const std::string& body, const std::string& name) {
  const std::string marker = "\"" + name + "\":\"";
  const auto at = body.find(marker);
  if (at == std::string::npos) return {};
  const auto start = at + marker.size();
  return body.substr(start, body.find('"', start) - start);
}

// One room created on `port`, counted for a client of its own (ten an hour per client).
std::optional<RoomKeys> create_room(int port, int index) {
  const std::string body = R"({"name":"Banc )" + std::to_string(index) + "\"}";
  const auto answer =
      exchange(port,
               "POST /api/rooms HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
               "Content-Type: application/json\r\nX-Forwarded-For: 10." +
                   std::to_string((index >> 16) & 255) + "." + std::to_string((index >> 8) & 255) +
                   "." + std::to_string(index & 255) +
                   "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
  if (answer.compare(0, 12, "HTTP/1.1 200") != 0) return std::nullopt;
  RoomKeys keys{json_field(answer, "id"), json_field(answer, "control"),
                json_field(answer, "view")};
  if (keys.id.empty() || keys.control.empty() || keys.view.empty()) return std::nullopt;
  return keys;
}

// The instance port nginx sends the room's requests to (its X-Test-Upstream), or 0.
int upstream_port(int proxy_port, const RoomKeys& room) {
  const auto answer = exchange(
      proxy_port, "GET /api/r/" + room.id + "/info HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
                      "Authorization: Bearer " + room.control + "\r\nConnection: close\r\n\r\n");
  const auto at = answer.find("X-Test-Upstream: 127.0.0.1:");
  return at == std::string::npos ? 0 : std::atoi(answer.c_str() + at + 27);
}

// --- What the main process and the generators share ---------------------------------------------

enum class Mode : int { none, alone, direct, proxy, cross };

struct alignas(64) GeneratorFigures {
  std::atomic<int> handled{0};  // the last command done
  std::atomic<int> wanted{0};   // pages this generator is to have open
  std::atomic<int> open{0};     // pages open (welcomed)
  std::atomic<int> failed{0};   // connections that never opened
  std::atomic<int> lost{0};     // pages closed since the kill
  std::atomic<int> recovered{0};
};

struct Shared {
  std::atomic<int> issued{0};  // commands are numbered; the generators answer in `handled`
  std::atomic<int> mode{0};
  std::atomic<bool> collect{false};  // with the command: write the samples instead of connecting
  std::atomic<bool> quit{false};
  std::atomic<bool> publishing{false};
  std::atomic<bool> measuring{false};
  std::atomic<std::int64_t> kill_ns{0};
  GeneratorFigures generator[kMaxGenerators];
};

Shared* g_shared = nullptr;

// --- A generator process ------------------------------------------------------------------------

struct Room;

struct Page {
  Room* room = nullptr;
  bool control = false;
  bool last_output = false;  // the one that goes to another instance in the cross mode
  std::string hello;
  // Where it connects now.
  int port = 0;
  std::string target;
  bool cross = false;
  bool wanted = false;
  int fd = -1;
  Phase phase = Phase::idle;
  bool welcomed = false;
  std::string pending;
  int seen = 0;  // the newest seq it has had
  // Reconnecting after a close the generator did not ask for.
  Clock::time_point reconnect_at{};
  std::chrono::milliseconds backoff = kFirstReconnectDelay;
  bool lost = false;  // closed since the kill and not yet back with the newest state
};

struct Room {
  int index = 0;  // in the whole set
  RoomKeys keys;
  std::vector<std::unique_ptr<Page>> pages;  // the control room first
  int seq = 0;
  std::int64_t sent_ns = 0;
  int prev_seq = 0;
  std::int64_t prev_sent_ns = 0;
  int arrived = 0;        // outputs on the room's instance that have `seq`
  bool complete = true;   // every one of them has it
  int latest_before = 0;  // the newest seq published before the kill
  Clock::time_point next_publish{};
};

struct Generator {
  int index = 0;
  int epoll_fd = -1;
  std::vector<std::unique_ptr<Room>> rooms;
  std::vector<Page*> to_connect;
  std::vector<Page*> reconnects;  // closed by an instance, waiting for their delay
  std::size_t next_to_connect = 0;
  Clock::time_point connect_after{};
  int in_flight = 0;
  std::vector<int> instance_ports;
  int proxy_port = 0;
  // Rooms [0, main_rooms) of the whole set are the cluster's; the others, the alone condition's,
  // which no other instance ever loads (a room loaded on two instances costs notifications).
  int main_rooms = 0;
  std::size_t size = 0;
  std::vector<double> same_ms, cross_ms, failover_ms;
  int incomplete = 0;  // publishes some same-instance output never had before the next one
  GeneratorFigures& figures() { return g_shared->generator[index]; }
};

int normal_outputs(const Room& room) {
  int n = 0;
  for (const auto& page : room.pages)
    if (!page->control && !page->cross && page->wanted) ++n;
  return n;
}

void close_fd(Generator& g, Page& page) {
  if (page.fd >= 0) {
    epoll_ctl(g.epoll_fd, EPOLL_CTL_DEL, page.fd, nullptr);
    close(page.fd);
  }
  page.fd = -1;
  if (page.phase != Phase::closed && page.phase != Phase::idle && !page.welcomed) --g.in_flight;
  if (page.welcomed) g.figures().open.fetch_sub(1);
  page.phase = Phase::closed;
  page.welcomed = false;
  page.pending.clear();
}

void start_connect(Generator& g, Page& page) {
  page.fd = connect_loopback(page.port, false);
  if (page.fd < 0) {
    page.phase = Phase::closed;
    g.figures().failed.fetch_add(1);
    return;
  }
  epoll_event event{};
  event.events = EPOLLIN | EPOLLOUT;
  event.data.ptr = &page;
  epoll_ctl(g.epoll_fd, EPOLL_CTL_ADD, page.fd, &event);
  page.phase = Phase::connecting;
  ++g.in_flight;
}

// The number after "seq": in a welcome's kept state, or 0.
int welcome_seq(std::string_view text) {
  const auto at = text.find("\"seq\":");
  if (at == std::string_view::npos) return 0;
  int seq = 0;
  for (std::size_t i = at + 6; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    seq = seq * 10 + (text[i] - '0');
  return seq;
}

void publish(Generator& g, Room& room, bool again) {
  Page& control = *room.pages.front();
  if (!again) {
    if (g_shared->measuring.load(std::memory_order_relaxed) && !room.complete) ++g.incomplete;
    room.prev_seq = room.seq;
    room.prev_sent_ns = room.sent_ns;
    ++room.seq;
    room.sent_ns = now_ns();
    room.arrived = 0;
    room.complete = normal_outputs(room) == 0;
  }
  control.seen = room.seq;
  write_all_nonblocking(control.fd, masked_text_frame(state_payload(room.seq, g.size)));
}

void page_has(Generator& g, Page& page, int seq, std::int64_t t) {
  Room& room = *page.room;
  const bool fresh = seq > page.seen;
  page.seen = std::max(page.seen, seq);
  if (page.lost && page.seen >= room.latest_before) {
    page.lost = false;
    g.failover_ms.push_back(static_cast<double>(t - g_shared->kill_ns.load()) / 1e6);
    g.figures().recovered.fetch_add(1);
  }
  if (!fresh || seq != room.seq || page.control) return;
  const bool measuring = g_shared->measuring.load(std::memory_order_relaxed);
  const double ms = static_cast<double>(t - room.sent_ns) / 1e6;
  if (page.cross) {
    if (measuring) g.cross_ms.push_back(ms);
    return;
  }
  if (++room.arrived == normal_outputs(room)) {
    room.complete = true;
    if (measuring) g.same_ms.push_back(ms);
  }
}

void on_close(Generator& g, Page& page, bool failed) {
  const bool was_open = page.welcomed;
  close_fd(g, page);
  if (failed && !was_open) g.figures().failed.fetch_add(1);
  if (!page.wanted) return;
  // An instance went away: back through the proxy after the client's delay.
  const auto now = Clock::now();
  page.reconnect_at = now + page.backoff;
  g.reconnects.push_back(&page);
  page.backoff = std::min(page.backoff * 2, std::chrono::milliseconds(kMaxReconnectDelay));
  const auto kill_ns = g_shared->kill_ns.load();
  if (kill_ns != 0 && !page.lost && was_open) {
    Room& room = *page.room;
    room.latest_before = room.sent_ns <= kill_ns ? room.seq : room.prev_seq;
    page.lost = true;
    g.figures().lost.fetch_add(1);
  }
}

std::size_t on_frames(Generator& g, Page& page, const char* data, std::size_t size) {
  std::size_t at = 0;
  const std::int64_t t = now_ns();
  while (const auto frame = next_frame(data + at, size - at)) {
    const char* payload = data + at + frame->header;
    const std::string_view text(payload, frame->length);
    at += frame->header + frame->length;
    if (frame->opcode == 0x9) {
      write_all_nonblocking(page.fd, pong_frame());
    } else if (frame->opcode == 0x8) {
      on_close(g, page, false);
      return size;
    } else if (frame->opcode == 0x1) {
      if (text.starts_with(kStatePrefix)) {
        int seq = 0;
        for (std::size_t i = kStatePrefix.size();
             i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
          seq = seq * 10 + (text[i] - '0');
        page_has(g, page, seq, t);
      } else if (!page.welcomed && text.starts_with(R"({"type":"welcome")")) {
        page.welcomed = true;
        page.backoff = kFirstReconnectDelay;
        --g.in_flight;
        g.figures().open.fetch_add(1);
        const int kept = welcome_seq(text);
        if (page.control) {
          // Still a member there by its previous connection: on standby, it takes over.
          if (text.find(R"("active":false)") != std::string_view::npos)
            write_all_nonblocking(page.fd, masked_text_frame(R"({"type":"takeOver"})"));
          // As the client: the relay holds an older state than the room's own, send it again.
          if (kept < page.room->seq) publish(g, *page.room, true);
          page_has(g, page, page.room->seq, t);
        } else {
          page_has(g, page, kept, t);
        }
      }
    }
  }
  return at;
}

struct Handlers {
  Generator& g;
  void close(Page& page, bool failed) { on_close(g, page, failed); }
  void opened(Page& page) { write_all_nonblocking(page.fd, page.hello); }
  std::size_t frames(Page& page, const char* data, std::size_t size) {
    return on_frames(g, page, data, size);
  }
};

// Where each page goes in `mode`; the pages that must move are closed and queued, controls first.
void apply_mode(Generator& g, Mode mode) {
  g.to_connect.clear();
  g.next_to_connect = 0;
  g.reconnects.clear();
  int wanted = 0;
  std::vector<Page*> outputs;
  const int instances = static_cast<int>(g.instance_ports.size());
  for (auto& room : g.rooms) {
    room->arrived = 0;
    room->complete = true;
    for (auto& page : room->pages) {
      const bool want =
          mode != Mode::none && (mode == Mode::alone) == (room->index >= g.main_rooms);
      const bool cross = mode == Mode::cross && page->last_output;
      const int port =
          mode == Mode::alone    ? g.instance_ports[0]
          : mode == Mode::direct ? g.instance_ports[static_cast<std::size_t>(room->keys.home)]
          : cross ? g.instance_ports[static_cast<std::size_t>((room->keys.home + 1) % instances)]
                  : g.proxy_port;
      const bool connected = page->phase != Phase::closed && page->phase != Phase::idle;
      if (connected && (!want || port != page->port)) close_fd(g, *page);
      page->wanted = want;
      page->cross = cross;
      page->port = port;
      page->lost = false;
      page->backoff = kFirstReconnectDelay;
      if (!want) continue;
      ++wanted;
      if (page->phase == Phase::closed || page->phase == Phase::idle)
        (page->control ? g.to_connect : outputs).push_back(page.get());
    }
  }
  g.to_connect.insert(g.to_connect.end(), outputs.begin(), outputs.end());
  g.figures().wanted = wanted;
  // The instances see the moved pages leave before they come back.
  g.connect_after = Clock::now() + kMoveGap;
}

void write_samples(Generator& g, const fs::path& file) {
  std::ofstream out(file);
  out << "incomplete " << g.incomplete << "\n";
  for (double ms : g.same_ms) out << "same " << ms << "\n";
  for (double ms : g.cross_ms) out << "cross " << ms << "\n";
  for (double ms : g.failover_ms) out << "failover " << ms << "\n";
  g.same_ms.clear();
  g.cross_ms.clear();
  g.failover_ms.clear();
  g.incomplete = 0;
}

void run_generator(Generator& g, int core, const fs::path& samples) {
  pin_to({core});
  g.epoll_fd = epoll_create1(0);
  std::vector<char> chunk(kReadChunk);
  std::vector<epoll_event> events(1024);
  Handlers on{g};
  int handled = 0;
  bool was_publishing = false;
  while (!g_shared->quit.load()) {
    const int issued = g_shared->issued.load(std::memory_order_acquire);
    if (issued != handled) {
      if (g_shared->collect.load())
        write_samples(g, samples / ("g" + std::to_string(g.index) + "-" + std::to_string(issued)));
      else
        apply_mode(g, static_cast<Mode>(g_shared->mode.load()));
      handled = issued;
      g.figures().handled.store(issued, std::memory_order_release);
    }
    const auto now = Clock::now();
    while (now >= g.connect_after && g.next_to_connect < g.to_connect.size() &&
           g.in_flight < kMaxInFlightConnects)
      start_connect(g, *g.to_connect[g.next_to_connect++]);
    if (!g.reconnects.empty()) {
      std::erase_if(g.reconnects, [&](Page* page) {
        if (!page->wanted || page->phase != Phase::closed) return true;
        if (page->reconnect_at > now || g.in_flight >= kMaxInFlightConnects) return false;
        start_connect(g, *page);
        // A connect refused at once is retried after the next delay.
        if (page->phase == Phase::closed) {
          page->reconnect_at = now + page->backoff;
          page->backoff =
              std::min(page->backoff * 2, std::chrono::milliseconds(kMaxReconnectDelay));
          return false;
        }
        return true;
      });
    }
    const bool publishing = g_shared->publishing.load(std::memory_order_relaxed);
    if (publishing) {
      if (!was_publishing) {
        // The rooms spread evenly over the period.
        const auto step = std::chrono::duration_cast<std::chrono::microseconds>(kPublishPeriod) /
                          std::max<std::size_t>(1, g.rooms.size());
        for (std::size_t i = 0; i < g.rooms.size(); ++i)
          g.rooms[i]->next_publish = now + step * static_cast<long>(i);
      }
      for (auto& room : g.rooms) {
        Page& control = *room->pages.front();
        if (!control.wanted || room->next_publish > now) continue;
        room->next_publish += kPublishPeriod;
        if (control.welcomed) publish(g, *room, false);
      }
    }
    was_publishing = publishing;
    const int n = epoll_wait(g.epoll_fd, events.data(), static_cast<int>(events.size()), 1);
    for (int i = 0; i < n; ++i) {
      Page& page = *static_cast<Page*>(events[i].data.ptr);
      drive_connection(g.epoll_fd, page.port, page.target, page, events[i].events, chunk, on);
    }
  }
  for (auto& room : g.rooms)
    for (auto& page : room->pages)
      if (page->fd >= 0) close(page->fd);
}

// --- The main process
// -----------------------------------------------------------------------------

struct Samples {
  std::vector<double> same, cross, failover;
  int incomplete = 0;
};

void append(Samples& into, const Samples& from) {
  into.same.insert(into.same.end(), from.same.begin(), from.same.end());
  into.cross.insert(into.cross.end(), from.cross.begin(), from.cross.end());
  into.failover.insert(into.failover.end(), from.failover.begin(), from.failover.end());
  into.incomplete += from.incomplete;
}

template <class F>
int sum(int generators, F field) {
  int total = 0;
  for (int i = 0; i < generators; ++i) total += field(g_shared->generator[i]);
  return total;
}

bool command(int generators, Mode mode, bool collect) {
  g_shared->mode = static_cast<int>(mode);
  g_shared->collect = collect;
  const int issued = g_shared->issued.fetch_add(1) + 1;
  const auto deadline = Clock::now() + 30s;
  for (int i = 0; i < generators; ++i)
    while (g_shared->generator[i].handled.load(std::memory_order_acquire) != issued) {
      if (Clock::now() > deadline) return false;
      std::this_thread::sleep_for(1ms);
    }
  return true;
}

Samples collect(int generators, const fs::path& folder) {
  const int issued = g_shared->issued.load() + 1;
  Samples samples;
  if (!command(generators, Mode::none, true)) return samples;
  for (int i = 0; i < generators; ++i) {
    std::ifstream in(folder / ("g" + std::to_string(i) + "-" + std::to_string(issued)));
    std::string kind;
    double value = 0;
    while (in >> kind >> value) {
      if (kind == "same")
        samples.same.push_back(value);
      else if (kind == "cross")
        samples.cross.push_back(value);
      else if (kind == "failover")
        samples.failover.push_back(value);
      else if (kind == "incomplete")
        samples.incomplete += static_cast<int>(value);
    }
  }
  return samples;
}

// The pages placed for `mode` and every one of them open, within the limit: the seconds it took.
std::optional<double> move_to(int generators, Mode mode) {
  const auto start = Clock::now();
  if (!command(generators, mode, false)) return std::nullopt;
  const auto open = [&] {
    return sum(generators, [](const GeneratorFigures& f) { return f.open.load(); });
  };
  const auto wanted = sum(generators, [](const GeneratorFigures& f) { return f.wanted.load(); });
  while (open() < wanted) {
    if (Clock::now() - start > kConnectTimeout) {
      std::fprintf(stderr, "pages: %d of %d open, %d failed\n", open(), wanted,
                   sum(generators, [](const GeneratorFigures& f) { return f.failed.load(); }));
      return std::nullopt;
    }
    std::this_thread::sleep_for(5ms);
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

struct StoreFigures {
  double commits = 0, rows = 0, wal_bytes = 0;
};

// The store's counters: transactions committed, rows written, WAL bytes.
std::optional<StoreFigures> store_figures(int pg_port) {
  if (pg_port <= 0) return std::nullopt;
  const std::string line =
      "psql -X -At -F ' ' -h 127.0.0.1 -p " + std::to_string(pg_port) +
      " -U tavelune -d postgres -c \"select (select sum(xact_commit) from pg_stat_database), "
      "(select coalesce(sum(n_tup_ins + n_tup_upd + n_tup_del), 0) from pg_stat_user_tables), "
      "(select wal_bytes from pg_stat_wal)\" 2>/dev/null";
  FILE* out = popen(line.c_str(), "r");
  if (!out) return std::nullopt;
  StoreFigures figures;
  const int read =
      std::fscanf(out, "%lf %lf %lf", &figures.commits, &figures.rows, &figures.wal_bytes);
  pclose(out);
  if (read != 3) return std::nullopt;
  return figures;
}

std::vector<std::string> split_cores(const std::string& list, int groups) {
  const auto cores = parse_list(list);
  std::vector<std::string> out;
  for (int i = 0; i < groups; ++i) {
    std::string group;
    for (std::size_t c = static_cast<std::size_t>(i); c < cores.size();
         c += static_cast<std::size_t>(groups))
      group += (group.empty() ? "" : ",") + std::to_string(cores[c]);
    out.push_back(group.empty() ? list : group);
  }
  return out;
}

int free_port() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  close(fd);
  return port;
}

// Process `pid` and its children (nginx's master and workers).
std::vector<pid_t> process_tree(pid_t pid) {
  std::vector<pid_t> tree{pid};
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc", ec)) {
    const pid_t child = std::atoi(entry.path().filename().c_str());
    if (child <= 0) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close_paren = text.rfind(')');
    if (close_paren == std::string::npos) continue;
    std::istringstream fields(text.substr(close_paren + 2));
    std::string state;
    pid_t parent = 0;
    fields >> state >> parent;
    if (parent == pid) tree.push_back(child);
  }
  return tree;
}

// CPU time of process `pid` and of its children, in ns.
std::int64_t tree_cpu_ns(pid_t pid) {
  std::int64_t total = 0;
  for (const pid_t p : process_tree(pid)) total += process_cpu_ns(p);
  return total;
}

// What the scheduler gave a set of processes (every thread): time on a core, time runnable but
// waiting for one, and the number of times it got one. A relay hop is a wake-up: the wait per
// wake-up is what the hop costs on a busy machine.
struct SchedFigures {
  std::int64_t run_ns = 0, wait_ns = 0, slices = 0;
  SchedFigures operator-(const SchedFigures& o) const {
    return {run_ns - o.run_ns, wait_ns - o.wait_ns, slices - o.slices};
  }
  SchedFigures& operator+=(const SchedFigures& o) {
    run_ns += o.run_ns;
    wait_ns += o.wait_ns;
    slices += o.slices;
    return *this;
  }
  double wait_us_per_slice() const {
    return slices > 0 ? static_cast<double>(wait_ns) / static_cast<double>(slices) / 1e3 : 0;
  }
};

// A shorter scheduler slice for every thread of `pids` (Linux 6.12 and later): a task with a
// shorter slice than the one on its core takes the core when it wakes instead of waiting for that
// one's slice to end.
bool set_slice(const std::vector<pid_t>& pids, int slice_us) {
  struct {
    std::uint32_t size, policy;
    std::uint64_t flags;
    std::int32_t nice;
    std::uint32_t priority;
    std::uint64_t runtime, deadline, period;
    std::uint32_t util_min, util_max;
  } attr{};
  attr.size = sizeof attr;
  attr.runtime = static_cast<std::uint64_t>(slice_us) * 1000;
  bool all = true;
  for (const pid_t pid : pids) {
    std::error_code ec;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec))
      if (syscall(SYS_sched_setattr, std::atoi(task.path().filename().c_str()), &attr, 0) != 0)
        all = false;
  }
  return all;
}

SchedFigures sched_figures(const std::vector<pid_t>& pids) {
  SchedFigures total;
  for (const pid_t pid : pids) {
    std::error_code ec;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
      std::ifstream in(task.path() / "schedstat");
      SchedFigures one;
      if (in >> one.run_ns >> one.wait_ns >> one.slices) total += one;
    }
  }
  return total;
}

std::string slurp(const fs::path& file) {
  std::ifstream in(file);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// nginx with the deployment configuration in front of `instances`, its workers on `cores`; each
// page holds two of a worker's descriptors.
std::optional<ServerProcess> start_nginx(const Options& o, const std::vector<int>& instances,
                                         const fs::path& folder) {
  std::string site = slurp(fs::path(o.deploy) / "nginx" / "tavelunelive.conf");
  if (site.empty()) return std::nullopt;
  std::string servers;
  for (const int port : instances)
    servers += "    server 127.0.0.1:" + std::to_string(port) + " max_fails=1 fail_timeout=5s;\n";
  const int port = free_port();
  const auto replace_all = [&](const std::string& pattern, const std::string& with) {
    const auto at = site.find(pattern);
    if (at != std::string::npos) site.replace(at, pattern.size(), with);
  };
  // The instances' lines are consecutive: the first replaced by ours, the others dropped.
  std::string kept;
  std::istringstream lines(site);
  bool placed = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.find("    server 127.0.0.1:") == 0) {
      if (!placed) kept += servers;
      placed = true;
      continue;
    }
    kept += line + "\n";
  }
  site = kept;
  // The deployed listen line with its options, on a loopback port.
  replace_all("listen 80", "listen 127.0.0.1:" + std::to_string(port));
  std::ofstream(folder / "site.conf") << site;
  const auto in_folder = [&](const char* name) { return (folder / name).string(); };
  // Room for half again its share of the pages, within what this process may give it.
  rlimit files{};
  getrlimit(RLIMIT_NOFILE, &files);
  const long per_worker =
      std::min<long>(2L * o.rooms * o.clients / std::max(1, o.nginx_workers) * 3 / 2 + 1024,
                     static_cast<long>(files.rlim_max) - 128);
  std::ofstream(folder / "nginx.conf")
      << (geteuid() == 0 ? "user root;\n" : "") << "daemon off;\nworker_processes "
      << o.nginx_workers << ";\n"
      << o.nginx_main << "\nworker_rlimit_nofile " << per_worker + 64 << ";\npid "
      << in_folder("nginx.pid") << ";\nerror_log " << in_folder("error.log")
      << " error;\nevents { worker_connections " << per_worker << "; }\nhttp {\n  access_log off;\n"
      << "  client_body_temp_path " << in_folder("body") << ";\n  proxy_temp_path "
      << in_folder("proxy") << ";\n  fastcgi_temp_path " << in_folder("fastcgi")
      << ";\n  uwsgi_temp_path " << in_folder("uwsgi") << ";\n  scgi_temp_path "
      << in_folder("scgi") << ";\n  add_header X-Test-Upstream $upstream_addr always;\n"
      << "  include " << in_folder("site.conf") << ";\n}\n";
  const pid_t pid = fork();
  if (pid == 0) {
    const std::string config = in_folder("nginx.conf");
    const std::string prefix = folder.string() + "/";
    const std::string log = in_folder("stderr.log");
    if (FILE* err = std::freopen(log.c_str(), "w", stderr)) (void)err;
    execlp("taskset", "taskset", "-c", o.nginx_cores.c_str(), o.nginx.c_str(), "-c", config.c_str(),
           "-p", prefix.c_str(), nullptr);
    _exit(127);
  }
  for (const auto until = Clock::now() + 5s; Clock::now() < until;
       std::this_thread::sleep_for(20ms)) {
    const int fd = connect_loopback(port, true);
    if (fd >= 0) {
      close(fd);
      return ServerProcess{pid, port};
    }
    if (waitpid(pid, nullptr, WNOHANG) == pid) break;
  }
  std::fprintf(stderr, "nginx did not start: %s%s\n", slurp(folder / "stderr.log").c_str(),
               slurp(folder / "error.log").c_str());
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return std::nullopt;
}

std::optional<Options> parse_options(int argc, char** argv) {
  Options o;
  bool smoke = false;
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    if (name == "--smoke") {
      smoke = true;
      continue;
    }
    if (name == "--split-instance-cores") {
      o.split_instance_cores = true;
      continue;
    }
    if (i + 1 >= argc) return std::nullopt;
    const std::string value = argv[++i];
    if (name == "--server")
      o.server = value;
    else if (name == "--nginx")
      o.nginx = value;
    else if (name == "--deploy")
      o.deploy = value;
    else if (name == "--pg-port")
      o.pg_port = std::atoi(value.c_str());
    else if (name == "--instances")
      o.instances = std::atoi(value.c_str());
    else if (name == "--rooms")
      o.rooms = std::atoi(value.c_str());
    else if (name == "--clients")
      o.clients = std::atoi(value.c_str());
    else if (name == "--size")
      o.size = static_cast<std::size_t>(std::atol(value.c_str()));
    else if (name == "--seconds")
      o.seconds = std::atoi(value.c_str());
    else if (name == "--blocks")
      o.blocks = std::atoi(value.c_str());
    else if (name == "--threads")
      o.threads = std::atoi(value.c_str());
    else if (name == "--instance-cores")
      o.instance_cores = value;
    else if (name == "--nginx-cores")
      o.nginx_cores = value;
    else if (name == "--nginx-workers")
      o.nginx_workers = std::atoi(value.c_str());
    else if (name == "--nginx-main")
      o.nginx_main = value;
    else if (name == "--slice-us")
      o.slice_us = std::atoi(value.c_str());
    else if (name == "--load-cores")
      o.load_cores = parse_list(value);
    else {
      std::fprintf(stderr, "unknown option %s\n", name.c_str());
      return std::nullopt;
    }
  }
  if (smoke) {
    // A quick pass over every phase, for checking the bench itself.
    o.rooms = std::min(o.rooms, 40);
    o.clients = std::min(o.clients, 5);
    o.seconds = std::min(o.seconds, 3);
    o.blocks = 1;
  }
  if (o.server.empty() || o.deploy.empty() || o.instances < 2 || o.rooms < o.instances ||
      o.clients < 3 || o.seconds < 1 || o.blocks < 1 || o.load_cores.empty() ||
      o.load_cores.size() > static_cast<std::size_t>(kMaxGenerators))
    return std::nullopt;
  return o;
}

std::string load_average() {
  std::ifstream in("/proc/loadavg");
  std::string one;
  in >> one;
  return one.empty() ? "?" : one;
}

void print_latency(const char* name, const std::vector<double>& ms) {
  std::printf(
      "  %-34s %7zu publishes   p50 %7.2f ms   p90 %7.2f ms   p99 %7.2f ms   max %7.1f ms\n", name,
      ms.size(), percentile(ms, 0.50), percentile(ms, 0.90), percentile(ms, 0.99),
      ms.empty() ? 0.0 : *std::max_element(ms.begin(), ms.end()));
}

}  // namespace

int main(int argc, char** argv) {
  const auto parsed = parse_options(argc, argv);
  if (!parsed) {
    std::fprintf(
        stderr,
        "usage: scale_bench --server BIN --deploy DIR [--pg-port P] [--instances 4]\n"
        "  [--rooms 2000] [--clients 10] [--size 1024] [--seconds 20] [--blocks 2] [--threads 2]\n"
        "  [--instance-cores 0-11] [--split-instance-cores] [--nginx-cores 0-11]\n"
        "  [--nginx-workers 3] [--nginx-main DIRECTIVES] [--load-cores 12,13,14]\n"
        "  [--slice-us N] [--smoke]\n"
        "The store's address comes from TAVELUNE_STORE.\n");
    return 2;
  }
  const Options& o = *parsed;
  std::signal(SIGPIPE, SIG_IGN);
  const int generators = static_cast<int>(o.load_cores.size());
  // What this machine allows: a process's descriptors (a page is one in its generator, two in its
  // nginx worker) and the loopback ports towards nginx's one address.
  {
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    const long limit = static_cast<long>(files.rlim_max) - 128;
    const long pages = static_cast<long>(o.rooms) * o.clients;
    int low = 0, high = 0;
    std::ifstream("/proc/sys/net/ipv4/ip_local_port_range") >> low >> high;
    const char* why =
        pages / generators + o.clients > limit
            ? "more generator processes (--load-cores): each holds a descriptor per page"
        : 2 * pages / o.nginx_workers > limit
            ? "more nginx workers (--nginx-workers): each holds two descriptors per page"
        : high > low && pages > high - low ? "fewer pages: the loopback ports towards nginx run out"
                                           : nullptr;
    if (why) {
      std::fprintf(stderr, "bench: %ld pages need %s; a process may hold %ld descriptors\n", pages,
                   why, limit);
      return 2;
    }
  }

  std::string work = (fs::temp_directory_path() / "tavelune-scale-bench-XXXXXX").string();
  if (!mkdtemp(work.data())) return 1;
  const fs::path folder(work);
  fs::create_directories(folder / "data");
  fs::create_directories(folder / "nginx");
  fs::create_directories(folder / "samples");

  std::vector<ServerProcess> instances;
  std::optional<ServerProcess> nginx;
  std::vector<pid_t> children;
  const auto finish = [&](int code) {
    if (g_shared) g_shared->quit = true;
    for (const pid_t child : children) waitpid(child, nullptr, 0);
    if (nginx) stop_server(*nginx);
    for (const auto& instance : instances) stop_server(instance);
    fs::remove_all(folder);
    return code;
  };

  // Instances, on the same cores or a share each, and nginx in front.
  const auto cores =
      o.split_instance_cores
          ? split_cores(o.instance_cores, o.instances)
          : std::vector<std::string>(static_cast<std::size_t>(o.instances), o.instance_cores);
  for (int i = 0; i < o.instances; ++i) {
    auto instance =
        start_server({o.server, "--cloud", "--trust-proxy", "--bind", "127.0.0.1", "--port", "0",
                      "--data", (folder / "data").string(), "--threads", std::to_string(o.threads)},
                     cores[static_cast<std::size_t>(i)]);
    if (!instance) return finish(1);
    instances.push_back(*instance);
  }
  std::vector<int> ports;
  for (const auto& instance : instances) ports.push_back(instance.port);
  nginx = start_nginx(o, ports, folder / "nginx");
  if (!nginx) return finish(1);

  // Rooms, created on every instance at once, and where nginx sends each; then an instance's
  // share of rooms again, of its own, for the alone condition.
  const int rooms_alone = o.rooms / o.instances;
  const int total_rooms = o.rooms + rooms_alone;
  const auto create_start = Clock::now();
  std::vector<RoomKeys> rooms(static_cast<std::size_t>(total_rooms));
  std::atomic<int> created{0}, homed{0};
  {
    std::vector<std::thread> creators;
    for (int i = 0; i < o.instances; ++i)
      creators.emplace_back([&, i] {
        for (int r = i; r < total_rooms; r += o.instances) {
          if (Clock::now() - create_start > kCreateTimeout) return;
          if (auto keys = create_room(ports[static_cast<std::size_t>(i)], r)) {
            rooms[static_cast<std::size_t>(r)] = *keys;
            ++created;
          }
        }
      });
    for (auto& t : creators) t.join();
  }
  const double create_s = std::chrono::duration<double>(Clock::now() - create_start).count();
  if (created != total_rooms) {
    std::fprintf(stderr, "%d of %d rooms created\n", created.load(), total_rooms);
    return finish(1);
  }
  {
    std::vector<std::thread> askers;
    for (int i = 0; i < 8; ++i)
      askers.emplace_back([&, i] {
        for (int r = i; r < o.rooms; r += 8) {
          const int port = upstream_port(nginx->port, rooms[static_cast<std::size_t>(r)]);
          const auto at = std::find(ports.begin(), ports.end(), port);
          if (at == ports.end()) continue;
          rooms[static_cast<std::size_t>(r)].home = static_cast<int>(at - ports.begin());
          ++homed;
        }
      });
    for (auto& t : askers) t.join();
  }
  if (homed != o.rooms) {
    std::fprintf(stderr, "nginx named the instance of %d of %d rooms\n", homed.load(), o.rooms);
    return finish(1);
  }
  // The alone condition's rooms are on the first instance.
  for (int r = o.rooms; r < total_rooms; ++r) rooms[static_cast<std::size_t>(r)].home = 0;
  std::vector<int> rooms_on(ports.size(), 0);
  for (int r = 0; r < o.rooms; ++r)
    ++rooms_on[static_cast<std::size_t>(rooms[static_cast<std::size_t>(r)].home)];

  // The generators.
  void* block =
      mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) return finish(1);
  g_shared = new (block) Shared();
  for (int i = 0; i < generators; ++i) {
    const pid_t pid = fork();
    if (pid == 0) {
      Generator g;
      g.index = i;
      g.instance_ports = ports;
      g.proxy_port = nginx->port;
      g.main_rooms = o.rooms;
      g.size = o.size;
      for (int r = i; r < total_rooms; r += generators) {
        auto room = std::make_unique<Room>();
        room->index = r;
        room->keys = rooms[static_cast<std::size_t>(r)];
        for (int c = 0; c < o.clients; ++c) {
          auto page = std::make_unique<Page>();
          page->room = room.get();
          page->control = c == 0;
          page->last_output = c == o.clients - 1;
          page->target = "/ws?room=" + room->keys.id;
          page->hello = masked_text_frame(std::string(R"({"type":"hello","role":")") +
                                          (c == 0 ? "control" : "output") + R"(","key":")" +
                                          (c == 0 ? room->keys.control : room->keys.view) + "\"}");
          room->pages.push_back(std::move(page));
        }
        g.rooms.push_back(std::move(room));
      }
      run_generator(g, o.load_cores[static_cast<std::size_t>(i)], folder / "samples");
      _exit(0);
    }
    children.push_back(pid);
  }

  if (o.slice_us > 0) {
    std::vector<pid_t> ours = children;
    for (const auto& instance : instances) ours.push_back(instance.pid);
    for (const pid_t pid : process_tree(nginx->pid)) ours.push_back(pid);
    if (!set_slice(ours, o.slice_us)) {
      std::fprintf(stderr, "bench: the scheduler refused a %d us slice\n", o.slice_us);
      return finish(1);
    }
  }
  const std::string load_before = load_average();
  const auto measure = [&](auto during) {
    g_shared->publishing = true;
    std::this_thread::sleep_for(kWarmUp);
    g_shared->measuring = true;
    during();
    g_shared->measuring = false;
    g_shared->publishing = false;
    std::this_thread::sleep_for(kStragglerWait);
    return collect(generators, folder / "samples");
  };
  const auto seconds = std::chrono::seconds(o.seconds);
  std::vector<pid_t> instance_pids;
  for (const auto& instance : instances) instance_pids.push_back(instance.pid);
  // What the scheduler gave each group of processes over a measured block, and the machine's
  // load average meanwhile.
  struct Scheduled {
    SchedFigures nginx, instances, generators;
  };
  double load_low = 1e9, load_high = 0;
  const auto scheduled_block = [&](Scheduled& into, const std::vector<pid_t>& serving,
                                   bool through_nginx, auto during) {
    const auto nginx_pids = through_nginx ? process_tree(nginx->pid) : std::vector<pid_t>{};
    const auto nginx_before = sched_figures(nginx_pids);
    const auto serving_before = sched_figures(serving);
    const auto generators_before = sched_figures(children);
    during();
    into.nginx += sched_figures(nginx_pids) - nginx_before;
    into.instances += sched_figures(serving) - serving_before;
    into.generators += sched_figures(children) - generators_before;
    const double load = std::atof(load_average().c_str());
    load_low = std::min(load_low, load);
    load_high = std::max(load_high, load);
  };
  Scheduled alone_sched, direct_sched, proxied_sched;

  // The three conditions in turn, block by block, so that the machine's drift over minutes
  // lands on each alike: an instance's share of the rooms straight to it (alone), every room
  // straight to the instance nginx gives it (direct: the same generator load as through nginx),
  // and every room through nginx.
  const auto per_block = std::chrono::seconds(std::max(1, o.seconds / o.blocks));
  const auto one_block = [&] { std::this_thread::sleep_for(per_block); };
  Samples alone, direct, proxied;
  double proxy_connect_s = 0;
  long alone_rss = 0;
  std::vector<long> rss(instances.size(), 0);
  std::vector<std::int64_t> cpu(instances.size(), 0);
  double proxied_wall = 0, alone_wall = 0;
  std::int64_t alone_cpu = 0, nginx_cpu = 0;
  std::optional<StoreFigures> store_before, store_after;
  double store_seconds = 0;
  StoreFigures store_total;
  for (int b = 0; b < o.blocks; ++b) {
    if (!move_to(generators, Mode::alone)) return finish(1);
    std::this_thread::sleep_for(300ms);
    alone_rss = std::max(alone_rss, rss_kib(instances[0].pid));
    const auto alone_cpu_before = process_cpu_ns(instances[0].pid);
    const auto alone_start = Clock::now();
    append(alone,
           measure([&] { scheduled_block(alone_sched, {instances[0].pid}, false, one_block); }));
    alone_wall += std::chrono::duration<double>(Clock::now() - alone_start).count();
    alone_cpu += process_cpu_ns(instances[0].pid) - alone_cpu_before;

    if (!move_to(generators, Mode::direct)) return finish(1);
    append(direct,
           measure([&] { scheduled_block(direct_sched, instance_pids, false, one_block); }));

    const auto proxied_in = move_to(generators, Mode::proxy);
    if (!proxied_in) return finish(1);
    proxy_connect_s = *proxied_in;
    std::this_thread::sleep_for(300ms);
    std::vector<std::int64_t> cpu_before;
    for (std::size_t i = 0; i < instances.size(); ++i) {
      rss[i] = std::max(rss[i], rss_kib(instances[i].pid));
      cpu_before.push_back(process_cpu_ns(instances[i].pid));
    }
    const auto nginx_cpu_before = tree_cpu_ns(nginx->pid);
    const auto proxied_start = Clock::now();
    append(proxied, measure([&] {
             // psql starting and signing in (SCRAM) takes cores from the processes measured: it
             // runs with the latencies unsampled, as no other condition has it.
             g_shared->measuring = false;
             store_before = store_figures(o.pg_port);
             g_shared->measuring = true;
             const auto start = Clock::now();
             scheduled_block(proxied_sched, instance_pids, true, one_block);
             g_shared->measuring = false;
             store_after = store_figures(o.pg_port);
             if (store_before && store_after) {
               store_seconds += std::chrono::duration<double>(Clock::now() - start).count();
               store_total.commits += store_after->commits - store_before->commits;
               store_total.rows += store_after->rows - store_before->rows;
               store_total.wal_bytes += store_after->wal_bytes - store_before->wal_bytes;
             }
           }));
    proxied_wall += std::chrono::duration<double>(Clock::now() - proxied_start).count();
    for (std::size_t i = 0; i < instances.size(); ++i)
      cpu[i] += process_cpu_ns(instances[i].pid) - cpu_before[i];
    nginx_cpu += tree_cpu_ns(nginx->pid) - nginx_cpu_before;
  }

  // One output of each room on another instance.
  if (!move_to(generators, Mode::cross)) return finish(1);
  const auto crossed = measure([&] { std::this_thread::sleep_for(seconds); });

  // Failover: back through the proxy, then one instance killed outright.
  if (!move_to(generators, Mode::proxy)) return finish(1);
  const std::size_t victim = instances.size() - 1;
  g_shared->publishing = true;
  std::this_thread::sleep_for(kWarmUp);
  g_shared->kill_ns = now_ns();
  const auto killed_at = Clock::now();
  kill(instances[victim].pid, SIGKILL);
  waitpid(instances[victim].pid, nullptr, 0);
  const auto lost = [&] {
    return sum(generators, [](const GeneratorFigures& f) { return f.lost.load(); });
  };
  const auto recovered = [&] {
    return sum(generators, [](const GeneratorFigures& f) { return f.recovered.load(); });
  };
  std::this_thread::sleep_for(1s);
  while (recovered() < lost() && Clock::now() - killed_at < kFailoverLimit)
    std::this_thread::sleep_for(10ms);
  const int lost_pages = lost();
  const int recovered_pages = recovered();
  g_shared->publishing = false;
  const auto failover = collect(generators, folder / "samples");
  instances.erase(instances.begin() + static_cast<long>(victim));

  // The report.
  const long pages = static_cast<long>(o.rooms) * o.clients;
  std::printf("scale bench: %d instances on one PostgreSQL store behind nginx (%d workers),\n",
              o.instances, o.nginx_workers);
  std::printf(
      "  %d rooms x %d pages (1 control room, %d outputs), %zu-byte states, each control\n"
      "  room publishing once a second; instances --threads %d on cores %s%s, nginx on %s,\n"
      "  %d generator processes on cores",
      o.rooms, o.clients, o.clients - 1, o.size, o.threads, o.instance_cores.c_str(),
      o.split_instance_cores ? " (a share each)" : "", o.nginx_cores.c_str(), generators);
  for (int core : o.load_cores) std::printf(" %d", core);
  if (o.slice_us > 0) std::printf("; a %d us scheduler slice for each", o.slice_us);
  std::printf("\n\n");
  std::printf("rooms created        %d in %.1f s; rooms per instance (nginx's hash):", total_rooms,
              create_s);
  for (int n : rooms_on) std::printf(" %d", n);
  std::printf("\npages connected      %ld through nginx in %.2f s\n", pages, proxy_connect_s);
  std::printf("memory per instance  with every page connected:\n");
  for (std::size_t i = 0; i < rss.size(); ++i)
    std::printf("  instance %zu         %6.1f MiB, %d rooms, CPU %5.1f %% of a core\n", i + 1,
                static_cast<double>(rss[i]) / 1024, rooms_on[i],
                100.0 * static_cast<double>(cpu[i]) / (proxied_wall * 1e9));
  std::printf("  alone, %d rooms    %6.1f MiB, CPU %5.1f %% of a core\n", rooms_alone,
              static_cast<double>(alone_rss) / 1024,
              100.0 * static_cast<double>(alone_cpu) / (alone_wall * 1e9));
  std::printf("nginx                CPU %5.1f %% of a core (%d workers)\n",
              100.0 * static_cast<double>(nginx_cpu) / (proxied_wall * 1e9), o.nginx_workers);
  if (store_seconds > 0)
    std::printf("store writes         %.0f transactions/s, %.0f rows/s, %.1f KiB/s of WAL\n",
                store_total.commits / store_seconds, store_total.rows / store_seconds,
                store_total.wal_bytes / store_seconds / 1024);
  else
    std::printf("store writes         not measured (no --pg-port, or psql failed)\n");
  std::printf(
      "waiting for a core   mean wait on the run queue per wake-up, during the blocks\n"
      "                     (machine load average %.1f-%.1f):\n",
      load_low, load_high);
  const auto waits = [](const char* name, const Scheduled& s, bool through_nginx) {
    std::printf("  %-19s", name);
    if (through_nginx) std::printf(" nginx %6.1f us,", s.nginx.wait_us_per_slice());
    std::printf(" instances %6.1f us, generators %6.1f us\n", s.instances.wait_us_per_slice(),
                s.generators.wait_us_per_slice());
  };
  waits("alone", alone_sched, false);
  waits("straight to its own", direct_sched, false);
  waits("through nginx", proxied_sched, true);

  std::printf("\npublish -> last output of the room (%d s per condition in %d blocks):\n",
              o.seconds, o.blocks);
  const std::string alone_name = "one instance alone, " + std::to_string(rooms_alone) + " rooms";
  print_latency(alone_name.c_str(), alone.same);
  print_latency("every room, straight to its own", direct.same);
  print_latency("every room, through nginx", proxied.same);
  print_latency("cross: outputs on the room's own", crossed.same);
  if (!crossed.cross.empty()) print_latency("cross: the output on another", crossed.cross);
  if (alone.incomplete + direct.incomplete + proxied.incomplete + crossed.incomplete)
    std::printf(
        "  publishes some output did not have within a second: alone %d, straight %d, "
        "through nginx %d, cross %d\n",
        alone.incomplete, direct.incomplete, proxied.incomplete, crossed.incomplete);
  std::printf(
      "\nfailover after kill -9 of instance %zu (%d rooms): %d pages lost their\n"
      "  connection, %d back with the newest state within %.0f s\n",
      victim + 1, rooms_on[victim], lost_pages, recovered_pages,
      std::chrono::duration<double>(kFailoverLimit).count());
  std::printf("  kill -> page with the newest state  p50 %6.2f s   p99 %6.2f s   max %6.2f s\n",
              percentile(failover.failover, 0.5) / 1000, percentile(failover.failover, 0.99) / 1000,
              failover.failover.empty()
                  ? 0.0
                  : *std::max_element(failover.failover.begin(), failover.failover.end()) / 1000);
  std::printf("  machine load average %s before, %s after (%u cores)\n\n", load_before.c_str(),
              load_average().c_str(), std::thread::hardware_concurrency());

  const double alone_p99 = percentile(alone.same, 0.99);
  const double proxy_ratio = alone_p99 > 0 ? percentile(proxied.same, 0.99) / alone_p99 : 0;
  std::printf("p99 through nginx / one instance alone: %.2fx (target <= %.1fx): %s\n", proxy_ratio,
              kTargetProxyRatio, proxy_ratio <= kTargetProxyRatio ? "met" : "missed");
  const double direct_p99 = percentile(direct.same, 0.99);
  std::printf(
      "  of which the other rooms (straight to their own / alone) %.2fx, nginx's hop (through "
      "nginx / direct) %.2fx\n",
      alone_p99 > 0 ? direct_p99 / alone_p99 : 0,
      direct_p99 > 0 ? percentile(proxied.same, 0.99) / direct_p99 : 0);
  // A cross page that has nothing while its room publishes: no path between the instances.
  const std::size_t cross_expected = crossed.same.size();
  if (crossed.cross.size() * 2 < cross_expected) {
    std::printf(
        "cross-instance p99: not measured: cross-instance path missing (%zu of %zu "
        "publishes reached the other instance)\n",
        crossed.cross.size(), cross_expected);
  } else {
    const double same_p99 = percentile(crossed.same, 0.99);
    const double cross_ratio = same_p99 > 0 ? percentile(crossed.cross, 0.99) / same_p99 : 0;
    std::printf("p99 cross-instance / same-instance: %.2fx (target <= %.1fx): %s\n", cross_ratio,
                kTargetCrossRatio, cross_ratio <= kTargetCrossRatio ? "met" : "missed");
  }
  const double failover_p99 = percentile(failover.failover, 0.99) / 1000;
  const bool all_back = lost_pages > 0 && recovered_pages == lost_pages;
  std::printf("failover p99: %.2f s (target <= %.1f s): %s\n", failover_p99, kTargetFailoverSeconds,
              all_back && failover_p99 <= kTargetFailoverSeconds ? "met" : "missed");
  return finish(0);
}
