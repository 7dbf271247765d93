// Cloud room service benchmark: `tavelunelive-server --cloud` hosting R rooms of C pages each (one
// control room and C - 1 outputs) in one process, over loopback.
//
// Memory: resident memory per room (loaded, with its kept state) and per connection, from the
// growth between phases: rooms created, their control rooms joined and publishing one state, then
// their outputs joined. Isolation: fan-out latency in one room (a state published by its control
// room until the last of its outputs has it), measured alone and while every other room publishes
// once a second, in blocks that alternate between the two conditions so that the machine's drift
// lands on both alike; the p99 ratio is printed against its target.
//
// The measured room has a generator thread of its own, so what the other rooms cost the generator
// does not show as latency; it sleeps in epoll between rounds, as every page does. Every phase has
// a time limit. Built and run by bench/cloud/run.sh.

#include "../shared/ws_load.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

namespace {

using namespace bench;
using namespace std::chrono_literals;

constexpr auto kCreateTimeout = 180s;
constexpr auto kConnectTimeout = 120s;
constexpr auto kSettleQuietTime = 300ms;
constexpr auto kRoundTimeout = 5s;
// Each background room publishes once per period, the rooms spread evenly over it.
constexpr auto kBackgroundPeriod = 1s;
// A loaded block starts once every background room has published at least once.
constexpr auto kLoadWarmUp = 1200ms;
constexpr auto kLoadCoolDown = 300ms;
constexpr auto kPauseBetweenRounds = 5ms;
constexpr double kTargetRatio = 1.2;
constexpr std::size_t kReadChunk = 64 * 1024;
constexpr int kMaxInFlightConnects = 64;

struct Options {
  std::string server;
  int rooms = 1000;
  int clients = 10;  // pages per room, its control room included
  std::size_t size = 2048;
  int rounds = 2000;  // per condition: p99 is then the 20th worst, steadier on a busy machine
  int block = 200;    // rounds per block: a second or more, so each block sees every other room
  std::string server_cores = "1-4";
  std::vector<int> load_cores{5, 6, 7, 8};
  int server_threads = 4;
};

struct RoomKeys {
  std::string id, control, view;
};

// --- Room creation over plain HTTP ------------------------------------------------------------

std::string json_field(const std::string& body, const std::string& name) {
  const std::string marker = "\"" + name + "\":\"";
  const auto at = body.find(marker);
  if (at == std::string::npos) return {};
  const auto start = at + marker.size();
  return body.substr(start, body.find('"', start) - start);
}

// One room, counted for a client of its own (the service allows ten an hour per client, and
// --trust-proxy lets the forwarded address name it).
std::optional<RoomKeys> create_room(int port, int index) {
  const int fd = connect_loopback(port, true);
  if (fd < 0) return std::nullopt;
  const std::string body = R"({"name":"Banc )" + std::to_string(index) + "\"}";
  const std::string request =
      "POST /api/rooms HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
      "Content-Type: application/json\r\nX-Forwarded-For: 10." +
      std::to_string((index >> 16) & 255) + "." + std::to_string((index >> 8) & 255) + "." +
      std::to_string(index & 255) + "\r\nContent-Length: " + std::to_string(body.size()) +
      "\r\n\r\n" + body;
  write_all_nonblocking(fd, request);
  std::string answer;
  char chunk[4096];
  for (ssize_t n; (n = recv(fd, chunk, sizeof chunk, 0)) > 0;)
    answer.append(chunk, static_cast<std::size_t>(n));
  close(fd);
  if (answer.compare(0, 12, "HTTP/1.1 200") != 0) return std::nullopt;
  RoomKeys keys{json_field(answer, "id"), json_field(answer, "control"),
                json_field(answer, "view")};
  if (keys.id.empty() || keys.control.empty() || keys.view.empty()) return std::nullopt;
  return keys;
}

// --- Pages --------------------------------------------------------------------------------------

struct Page {
  int room = 0;
  bool control = false;
  std::string target;  // "/ws?room=<id>"
  std::string hello;   // the masked hello frame
  int fd = -1;
  Phase phase = Phase::idle;
  bool welcomed = false;
  std::string pending;  // an incomplete frame (or handshake answer) carried to the next read
  Clock::time_point next_publish{};
};

struct alignas(64) Worker {
  int epoll_fd = -1;
  int port = 0;
  std::thread thread;
  std::vector<std::unique_ptr<Page>> pages;
  std::vector<Page*> controls;  // the control pages on this worker, for the background
  std::size_t next_to_connect = 0;
  int in_flight = 0;
  std::atomic<bool> connect_controls{false};
  std::atomic<bool> connect_outputs{false};
  std::atomic<bool> publish_once{false};  // each control publishes one state (a kept state)
  std::atomic<bool> stop{false};

  std::atomic<int> welcomed{0};
  std::atomic<int> failed{0};
  std::atomic<std::int64_t> last_activity_ns{0};
  std::atomic<std::uint64_t> published{0};
  std::atomic<std::uint64_t> delivered{0};
};

// Shared by the measuring worker and the main thread.
struct Measure {
  std::atomic<int> request{0};  // the main thread asks for seq n
  std::atomic<int> arrived{0};  // outputs of the measured room that have seq `request`
  std::atomic<std::int64_t> sent_ns{0};
  std::atomic<std::int64_t> last_ns{0};
  int outputs = 0;
  // Wakes the measuring worker for a new round. It sleeps in epoll like any page would rather
  // than spinning: a spinning thread is the first the scheduler makes wait on a busy machine.
  int wake_fd = -1;
};

std::atomic<bool> g_background{false};
Measure g_measure;

void close_page(Worker& worker, Page& page, bool failed) {
  if (page.phase == Phase::closed) return;
  if (!page.welcomed) {
    --worker.in_flight;
    if (failed) worker.failed.fetch_add(1);
  }
  page.phase = Phase::closed;
  epoll_ctl(worker.epoll_fd, EPOLL_CTL_DEL, page.fd, nullptr);
  close(page.fd);
}

void on_text(Worker& worker, Page& page, const char* data, std::size_t size, std::int64_t t) {
  if (size > kStatePrefix.size() &&
      std::memcmp(data, kStatePrefix.data(), kStatePrefix.size()) == 0) {
    worker.delivered.fetch_add(1, std::memory_order_relaxed);
    if (page.room != 0) return;
    int seq = 0;
    for (std::size_t i = kStatePrefix.size(); i < size && data[i] >= '0' && data[i] <= '9'; ++i)
      seq = seq * 10 + (data[i] - '0');
    if (seq == g_measure.request.load(std::memory_order_relaxed)) {
      g_measure.last_ns.store(t, std::memory_order_relaxed);
      g_measure.arrived.fetch_add(1, std::memory_order_release);
    }
    return;
  }
  if (!page.welcomed && size > 17 && std::memcmp(data, R"({"type":"welcome")", 17) == 0) {
    page.welcomed = true;
    --worker.in_flight;
    worker.welcomed.fetch_add(1);
  }
}

std::size_t parse_frames(Worker& worker, Page& page, const char* data, std::size_t size) {
  std::size_t at = 0;
  const std::int64_t t = now_ns();
  while (const auto frame = next_frame(data + at, size - at)) {
    const char* payload = data + at + frame->header;
    if (frame->opcode == 0x1) {
      on_text(worker, page, payload, frame->length, t);
    } else if (frame->opcode == 0x9) {
      write_all_nonblocking(page.fd, pong_frame());
    } else if (frame->opcode == 0x8) {
      close_page(worker, page, true);
      return size;
    }
    at += frame->header + frame->length;
  }
  worker.last_activity_ns.store(t, std::memory_order_relaxed);
  return at;
}

void start_connect(Worker& worker, Page& page) {
  page.fd = connect_loopback(worker.port, false);
  if (page.fd < 0) {
    page.phase = Phase::closed;
    worker.failed.fetch_add(1);
    return;
  }
  epoll_event event{};
  event.events = EPOLLIN | EPOLLOUT;
  event.data.ptr = &page;
  epoll_ctl(worker.epoll_fd, EPOLL_CTL_ADD, page.fd, &event);
  page.phase = Phase::connecting;
  ++worker.in_flight;
}

// What drive_connection calls back for a page.
struct PageHandlers {
  Worker& worker;
  void close(Page& page, bool failed) { close_page(worker, page, failed); }
  void opened(Page& page) { write_all_nonblocking(page.fd, page.hello); }
  std::size_t frames(Page& page, const char* data, std::size_t size) {
    return parse_frames(worker, page, data, size);
  }
};

void on_event(Worker& worker, Page& page, std::uint32_t events, std::vector<char>& chunk) {
  PageHandlers on{worker};
  drive_connection(worker.epoll_fd, worker.port, page.target, page, events, chunk, on);
}

void publish(Worker& worker, Page& page, int seq, std::size_t size) {
  write_all_nonblocking(page.fd, masked_text_frame(state_payload(seq, size)));
  worker.published.fetch_add(1, std::memory_order_relaxed);
}

void run_worker(Worker& worker, const std::vector<int>& cores, bool measures, std::size_t size) {
  pin_to(cores);
  std::vector<char> chunk(kReadChunk);
  std::vector<epoll_event> events(512);
  bool background_was_on = false;
  int measured_seq = 0;
  // Background states carry seq 0: only the measured room's numbers are read back.
  constexpr int kBackgroundSeq = 0;
  while (!worker.stop.load(std::memory_order_relaxed)) {
    // Pages connect in order, controls first, a bounded number at a time.
    while (worker.next_to_connect < worker.pages.size() &&
           worker.in_flight < kMaxInFlightConnects) {
      Page& page = *worker.pages[worker.next_to_connect];
      const bool allowed =
          page.control ? worker.connect_controls.load() : worker.connect_outputs.load();
      if (!allowed) break;
      ++worker.next_to_connect;
      start_connect(worker, page);
    }
    if (worker.publish_once.exchange(false))
      for (Page* control : worker.controls)
        if (control->welcomed) publish(worker, *control, kBackgroundSeq, size);

    if (measures) {
      const int wanted = g_measure.request.load(std::memory_order_acquire);
      if (wanted != measured_seq && !worker.controls.empty()) {
        measured_seq = wanted;
        g_measure.sent_ns.store(now_ns(), std::memory_order_relaxed);
        publish(worker, *worker.controls.front(), wanted, size);
      }
    }

    int timeout_ms = 2;
    const bool background = !measures && g_background.load(std::memory_order_relaxed);
    if (background) {
      const auto now = Clock::now();
      if (!background_was_on) {
        // Spread this worker's rooms evenly over one period.
        const auto step = std::chrono::duration_cast<std::chrono::microseconds>(kBackgroundPeriod) /
                          std::max<std::size_t>(1, worker.controls.size());
        for (std::size_t i = 0; i < worker.controls.size(); ++i)
          worker.controls[i]->next_publish = now + step * static_cast<long>(i);
      }
      auto soonest = now + kBackgroundPeriod;
      for (Page* control : worker.controls) {
        if (control->welcomed && control->next_publish <= now) {
          publish(worker, *control, kBackgroundSeq, size);
          control->next_publish += kBackgroundPeriod;
        }
        soonest = std::min(soonest, control->next_publish);
      }
      timeout_ms = static_cast<int>(std::clamp<long>(
          std::chrono::duration_cast<std::chrono::milliseconds>(soonest - now).count(), 0, 2));
    }
    background_was_on = background;
    const int n =
        epoll_wait(worker.epoll_fd, events.data(), static_cast<int>(events.size()), timeout_ms);
    for (int i = 0; i < n; ++i) {
      if (events[i].data.ptr == &g_measure) {
        std::uint64_t count = 0;
        [[maybe_unused]] const auto drained = read(g_measure.wake_fd, &count, sizeof count);
        continue;
      }
      on_event(worker, *static_cast<Page*>(events[i].data.ptr), events[i].events, chunk);
    }
  }
  for (auto& page : worker.pages)
    if (page->phase != Phase::closed && page->fd >= 0) close(page->fd);
}

// --- The run ------------------------------------------------------------------------------------

template <class F>
std::int64_t sum(const std::vector<std::unique_ptr<Worker>>& workers, F field) {
  std::int64_t total = 0;
  for (const auto& w : workers) total += field(*w);
  return total;
}

// The same over the workers of the other rooms (all but the measuring one).
template <class F>
std::int64_t sum_background(const std::vector<std::unique_ptr<Worker>>& workers, F field) {
  std::int64_t total = 0;
  for (std::size_t i = 1; i < workers.size(); ++i) total += field(*workers[i]);
  return total;
}

bool wait_for(const std::function<bool()>& done, std::chrono::seconds limit) {
  const auto deadline = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

void settle(const std::vector<std::unique_ptr<Worker>>& workers) {
  const auto deadline = Clock::now() + 30s;
  while (Clock::now() < deadline) {
    std::int64_t last = 0;
    for (const auto& w : workers) last = std::max(last, w->last_activity_ns.load());
    if (now_ns() - last > std::chrono::nanoseconds(kSettleQuietTime).count()) return;
    std::this_thread::sleep_for(10ms);
  }
}

std::optional<double> latency_round(int seq) {
  g_measure.arrived.store(0, std::memory_order_relaxed);
  g_measure.request.store(seq, std::memory_order_release);
  const std::uint64_t one = 1;
  [[maybe_unused]] const auto woken = write(g_measure.wake_fd, &one, sizeof one);
  const auto deadline = Clock::now() + kRoundTimeout;
  // The times are taken by the measuring worker: this thread may look late.
  while (g_measure.arrived.load(std::memory_order_acquire) < g_measure.outputs) {
    if (Clock::now() > deadline) return std::nullopt;
    std::this_thread::sleep_for(50us);
  }
  return static_cast<double>(g_measure.last_ns.load() - g_measure.sent_ns.load()) / 1e6;
}

std::vector<int> parse_cores(const std::string& text) {
  std::vector<int> out;
  std::stringstream list(text);
  for (std::string item; std::getline(list, item, ',');) {
    const auto dash = item.find('-');
    const int first = std::atoi(item.c_str());
    const int last = dash == std::string::npos ? first : std::atoi(item.c_str() + dash + 1);
    for (int core = first; core <= last; ++core) out.push_back(core);
  }
  return out;
}

std::optional<Options> parse_options(int argc, char** argv) {
  Options o;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    const std::string value = argv[i + 1];
    if (name == "--server")
      o.server = value;
    else if (name == "--rooms")
      o.rooms = std::atoi(value.c_str());
    else if (name == "--clients")
      o.clients = std::atoi(value.c_str());
    else if (name == "--size")
      o.size = static_cast<std::size_t>(std::atol(value.c_str()));
    else if (name == "--rounds")
      o.rounds = std::atoi(value.c_str());
    else if (name == "--block")
      o.block = std::atoi(value.c_str());
    else if (name == "--server-cores")
      o.server_cores = value;
    else if (name == "--load-cores")
      o.load_cores = parse_cores(value);
    else if (name == "--threads")
      o.server_threads = std::atoi(value.c_str());
    else {
      std::fprintf(stderr, "unknown option %s\n", name.c_str());
      return std::nullopt;
    }
  }
  if (o.server.empty() || o.rooms < 2 || o.clients < 2 || o.load_cores.size() < 2 ||
      o.rounds < o.block || o.block < 1)
    return std::nullopt;
  return o;
}

// The machine's one-minute load average: on a shared machine the p99s follow it.
std::string load_average() {
  std::ifstream in("/proc/loadavg");
  std::string one;
  in >> one;
  return one.empty() ? "?" : one;
}

double kib_per(long delta_kib, long count) {
  return count > 0 ? static_cast<double>(delta_kib) / static_cast<double>(count) : 0;
}

}  // namespace

int main(int argc, char** argv) {
  const auto parsed = parse_options(argc, argv);
  if (!parsed) {
    std::fprintf(stderr,
                 "usage: cloud_bench --server BIN [--rooms 1000] [--clients 10] [--size 2048]\n"
                 "  [--rounds 2000] [--block 200] [--server-cores 1-4] [--load-cores 5-8]"
                 " [--threads 4]\n");
    return 2;
  }
  const Options& o = *parsed;
  std::signal(SIGPIPE, SIG_IGN);
  // The measuring worker gets the first load core to itself; this thread (which waits for each
  // round by spinning) and the other workers share the rest.
  const std::vector<int> shared_cores(o.load_cores.begin() + 1, o.load_cores.end());
  pin_to(shared_cores);

  std::string data_dir =
      (std::filesystem::temp_directory_path() / "tavelune-cloud-bench-XXXXXX").string();
  if (!mkdtemp(data_dir.data())) return 1;
  const auto server =
      start_server({o.server, "--cloud", "--trust-proxy", "--bind", "127.0.0.1", "--port", "0",
                    "--data", data_dir, "--threads", std::to_string(o.server_threads)},
                   o.server_cores);
  if (!server) return 1;
  const auto finish = [&](int code) {
    stop_server(*server);
    std::filesystem::remove_all(data_dir);
    return code;
  };
  std::this_thread::sleep_for(200ms);
  const long rss_start = rss_kib(server->pid);

  // Rooms.
  const auto create_start = Clock::now();
  std::vector<RoomKeys> rooms;
  for (int i = 0; i < o.rooms; ++i) {
    auto keys = create_room(server->port, i);
    if (!keys || Clock::now() - create_start > kCreateTimeout) {
      std::fprintf(stderr, "room %d could not be created\n", i);
      return finish(1);
    }
    rooms.push_back(std::move(*keys));
  }
  const double create_s = std::chrono::duration<double>(Clock::now() - create_start).count();
  const std::string load_before = load_average();
  std::this_thread::sleep_for(200ms);
  const long rss_created = rss_kib(server->pid);

  // Pages: the measured room alone on the first worker, the others spread over the rest.
  std::vector<std::unique_ptr<Worker>> workers(o.load_cores.size() - 1);
  for (auto& w : workers) {
    w = std::make_unique<Worker>();
    w->epoll_fd = epoll_create1(0);
    w->port = server->port;
  }
  for (int r = 0; r < o.rooms; ++r) {
    Worker& worker =
        r == 0 ? *workers[0] : *workers[1 + static_cast<std::size_t>(r - 1) % (workers.size() - 1)];
    for (int c = 0; c < o.clients; ++c) {
      auto page = std::make_unique<Page>();
      page->room = r;
      page->control = c == 0;
      page->target = "/ws?room=" + rooms[static_cast<std::size_t>(r)].id;
      const std::string role = page->control ? "control" : "output";
      const std::string& key = page->control ? rooms[static_cast<std::size_t>(r)].control
                                             : rooms[static_cast<std::size_t>(r)].view;
      page->hello =
          masked_text_frame(R"({"type":"hello","role":")" + role + R"(","key":")" + key + "\"}");
      if (page->control) worker.controls.push_back(page.get());
      worker.pages.push_back(std::move(page));
    }
  }
  // Controls first in each worker's order, so that they connect before any output.
  for (auto& w : workers)
    std::stable_partition(w->pages.begin(), w->pages.end(),
                          [](const auto& page) { return page->control; });
  g_measure.outputs = o.clients - 1;
  g_measure.wake_fd = eventfd(0, EFD_NONBLOCK);
  epoll_event wake{};
  wake.events = EPOLLIN;
  wake.data.ptr = &g_measure;
  epoll_ctl(workers[0]->epoll_fd, EPOLL_CTL_ADD, g_measure.wake_fd, &wake);
  for (std::size_t i = 0; i < workers.size(); ++i) {
    std::vector<int> cores{o.load_cores[i]};
    workers[i]->thread = std::thread(run_worker, std::ref(*workers[i]), cores, i == 0, o.size);
  }
  const auto stop_workers = [&] {
    for (auto& w : workers) w->stop = true;
    for (auto& w : workers) w->thread.join();
  };
  const auto welcomed = [&] {
    return sum(workers, [](const Worker& w) { return w.welcomed.load(); });
  };
  const auto failed = [&] { return sum(workers, [](const Worker& w) { return w.failed.load(); }); };

  // Every room loaded by its control room, with one kept state.
  const auto connect_start = Clock::now();
  for (auto& w : workers) w->connect_controls = true;
  if (!wait_for([&] { return welcomed() + failed() >= o.rooms; }, kConnectTimeout) || failed()) {
    std::fprintf(stderr, "control rooms: %lld welcomed, %lld failed\n",
                 static_cast<long long>(welcomed()), static_cast<long long>(failed()));
    stop_workers();
    return finish(1);
  }
  for (auto& w : workers) w->publish_once = true;
  std::this_thread::sleep_for(500ms);
  settle(workers);
  const long rss_rooms = rss_kib(server->pid);

  // Every output.
  const long pages = static_cast<long>(o.rooms) * o.clients;
  for (auto& w : workers) w->connect_outputs = true;
  if (!wait_for([&] { return welcomed() + failed() >= pages; }, kConnectTimeout) || failed()) {
    std::fprintf(stderr, "pages: %lld welcomed, %lld failed\n", static_cast<long long>(welcomed()),
                 static_cast<long long>(failed()));
    stop_workers();
    return finish(1);
  }
  const double connect_s = std::chrono::duration<double>(Clock::now() - connect_start).count();
  settle(workers);
  std::this_thread::sleep_for(300ms);
  const long rss_pages = rss_kib(server->pid);

  // Fan-out in room 0, alone and with the others publishing, block by block.
  std::vector<double> alone, loaded;
  int timeouts = 0;
  int seq = 0;
  std::uint64_t bg_published = 0, bg_delivered = 0;
  double bg_seconds = 0;
  std::int64_t cpu_alone = 0, cpu_loaded = 0;
  double wall_alone = 0, wall_loaded = 0;
  for (int done = 0; done < 2 * o.rounds; done += o.block) {
    const bool load = (done / o.block) % 2 == 1;
    if (load) {
      g_background = true;
      std::this_thread::sleep_for(kLoadWarmUp);
    }
    const auto published = [&] {
      return sum_background(workers, [](const Worker& w) { return w.published.load(); });
    };
    const auto delivered = [&] {
      return sum_background(workers, [](const Worker& w) { return w.delivered.load(); });
    };
    const auto published_before = published();
    const auto delivered_before = delivered();
    const auto cpu_before = process_cpu_ns(server->pid);
    const auto block_start = Clock::now();
    for (int i = 0; i < o.block; ++i) {
      if (const auto ms = latency_round(++seq))
        (load ? loaded : alone).push_back(*ms);
      else
        ++timeouts;
      std::this_thread::sleep_for(kPauseBetweenRounds);
    }
    const double wall = std::chrono::duration<double>(Clock::now() - block_start).count();
    const auto cpu = process_cpu_ns(server->pid) - cpu_before;
    if (load) {
      bg_published += static_cast<std::uint64_t>(published() - published_before);
      bg_delivered += static_cast<std::uint64_t>(delivered() - delivered_before);
      bg_seconds += wall;
      cpu_loaded += cpu;
      wall_loaded += wall;
      g_background = false;
      std::this_thread::sleep_for(kLoadCoolDown);
    } else {
      cpu_alone += cpu;
      wall_alone += wall;
    }
  }
  stop_workers();

  const double per_connection = kib_per(rss_pages - rss_rooms, pages - o.rooms);
  const double per_room = kib_per(rss_rooms - rss_created, o.rooms) - per_connection;
  const double per_created = kib_per(rss_created - rss_start, o.rooms);
  const double p50_alone = percentile(alone, 0.50), p99_alone = percentile(alone, 0.99);
  const double p50_loaded = percentile(loaded, 0.50), p99_loaded = percentile(loaded, 0.99);
  const double p90_alone = percentile(alone, 0.90), p90_loaded = percentile(loaded, 0.90);
  const double ratio = p99_alone > 0 ? p99_loaded / p99_alone : 0;

  std::printf("cloud bench: %d rooms x %d pages (1 control room, %d outputs), %zu-byte states,\n",
              o.rooms, o.clients, o.clients - 1, o.size);
  std::printf("  server --threads %d on cores %s, generator on cores", o.server_threads,
              o.server_cores.c_str());
  for (int core : o.load_cores) std::printf(" %d", core);
  std::printf("\n\n");
  std::printf("rooms created        %d in %.1f s (%.1f ms each)\n", o.rooms, create_s,
              1000 * create_s / o.rooms);
  std::printf("pages connected      %ld in %.2f s\n", pages, connect_s);
  std::printf("memory               %.1f MiB at start, %.1f MiB with every page connected\n",
              static_cast<double>(rss_start) / 1024, static_cast<double>(rss_pages) / 1024);
  std::printf("  per room loaded    %.2f KiB (its relay room, keys and a %zu-byte kept state)\n",
              per_room, o.size);
  std::printf("  per connection     %.2f KiB\n", per_connection);
  std::printf(
      "  per room created   %.2f KiB (the store's cache, creation counts; before loading)\n\n",
      per_created);
  std::printf("fan-out in one room, %d outputs, %zu rounds alone and %zu loaded (blocks of %d):\n",
              o.clients - 1, alone.size(), loaded.size(), o.block);
  std::printf("  %-26s p50 %7.3f ms   p90 %7.3f ms   p99 %7.3f ms   server CPU %5.1f %%\n", "alone",
              p50_alone, p90_alone, p99_alone,
              100.0 * static_cast<double>(cpu_alone) / (wall_alone * 1e9));
  const std::string others = std::to_string(o.rooms - 1) + " others at 1 state/s";
  std::printf("  %-26s p50 %7.3f ms   p90 %7.3f ms   p99 %7.3f ms   server CPU %5.1f %%\n",
              others.c_str(), p50_loaded, p90_loaded, p99_loaded,
              100.0 * static_cast<double>(cpu_loaded) / (wall_loaded * 1e9));
  std::printf("  background: %.0f states/s published, %.0f deliveries/s\n",
              static_cast<double>(bg_published) / bg_seconds,
              static_cast<double>(bg_delivered) / bg_seconds);
  if (timeouts) std::printf("  rounds that timed out: %d\n", timeouts);
  std::printf("  machine load average %s before, %s after (%u cores)\n", load_before.c_str(),
              load_average().c_str(), std::thread::hardware_concurrency());
  std::printf("\np99 loaded / alone: %.2fx (target <= %.1fx): %s\n", ratio, kTargetRatio,
              ratio <= kTargetRatio ? "met" : "missed");
  return finish(0);
}
