// Relay fan-out benchmark: one load generator measures tavelunelive-server, a reference relay on
// Node's `ws` and a floor relay (floor_relay.cpp: nothing but one send per subscriber) in the same
// run, over loopback, each server pinned to the same core. Then the fan-out latency once more, the
// pinned, interleaved way: tavelunelive-server and the floor alone on the core in turn, a fresh
// process per run.
//
// Per server and subscriber count N: time to connect N pages (hello answered by welcome), resident
// memory per idle connection; then per state size: fan-out latency (a state published, until the
// last of the N subscribers has it; p50/p99 over sequential rounds, alternating between the relays)
// and deliveries per second under a flood (states published as fast as the relay reads them; gaps
// are states a relay coalesced away, which is allowed; a subscriber missing the final state or
// seeing states out of order is a loss). The generator is epoll-based and multi-threaded; its
// busiest thread's CPU is reported so a reader can tell it was not the bottleneck.
//
// Built and run by bench/relay/run.sh.

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sched.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "../shared/ws_load.hpp"

namespace {

using namespace bench;

// Bounds of every phase, so a relay that falls over cannot hang the run.
constexpr auto kConnectTimeout = std::chrono::seconds{240};
constexpr auto kSettleQuietTime = std::chrono::milliseconds{300};
constexpr auto kSettleTimeout = std::chrono::seconds{240};
constexpr auto kRoundTimeout = std::chrono::seconds{5};
constexpr auto kFloodTimeout = std::chrono::seconds{120};
constexpr int kLatencyRounds = 200;
constexpr auto kPauseBetweenRounds = std::chrono::milliseconds{2};
// Bytes a flood pushes through the relay in all (N × states × size), which sets its length.
constexpr double kFloodBudgetBytes = 3.0e9;
constexpr int kFloodMinStates = 40;
constexpr int kFloodMaxStates = 4000;
constexpr int kMaxInFlightConnectsPerWorker = 64;
constexpr std::size_t kReadChunk = 256 * 1024;
constexpr int kMaxSeq = 2 * (kLatencyRounds + kFloodMaxStates) + 16;

// --- Subscribers ----------------------------------------------------------------------------

struct Connection {
  int fd = -1;
  Phase phase = Phase::connecting;
  std::string pending;  // an incomplete frame (or handshake answer) carried to the next read
  int last_seq = 0;
  bool welcomed = false;
};

struct alignas(64) Worker {
  int epoll_fd = -1;
  std::thread thread;
  std::vector<std::unique_ptr<Connection>> connections;
  std::atomic<int> to_connect{0};
  int in_flight = 0;
  int port = 0;

  // Written by this worker only; read by the main thread.
  std::atomic<int> welcomed{0};
  std::atomic<int> failed{0};
  std::atomic<int> closed{0};
  std::atomic<std::int64_t> cpu_ns{0};
  std::atomic<std::int64_t> last_activity_ns{0};
  std::atomic<std::uint64_t> states{0};
  std::atomic<std::uint64_t> gaps{0};
  std::atomic<std::uint64_t> disorder{0};
  std::unique_ptr<std::atomic<int>[]> seq_count { new std::atomic<int>[ kMaxSeq ]() };
  std::unique_ptr<std::atomic<std::int64_t>[]> seq_last_ns {
    new std::atomic<std::int64_t>[ kMaxSeq ]()
  };
  std::atomic<bool> stop{false};
};

const std::string kHelloFrame = masked_text_frame(R"({"type":"hello","role":"output"})");

void close_connection(Worker& worker, Connection& c, bool failed) {
  if (c.phase == Phase::closed) return;
  if (!c.welcomed) --worker.in_flight;
  c.phase = Phase::closed;
  epoll_ctl(worker.epoll_fd, EPOLL_CTL_DEL, c.fd, nullptr);
  close(c.fd);
  (failed ? worker.failed : worker.closed).fetch_add(1, std::memory_order_relaxed);
}

void on_text(Worker& worker, Connection& c, const char* data, std::size_t size, std::int64_t t) {
  if (size > kStatePrefix.size() &&
      std::memcmp(data, kStatePrefix.data(), kStatePrefix.size()) == 0) {
    int seq = 0;
    for (std::size_t i = kStatePrefix.size(); i < size && data[i] >= '0' && data[i] <= '9'; ++i)
      seq = seq * 10 + (data[i] - '0');
    if (seq <= c.last_seq) {
      worker.disorder.fetch_add(1, std::memory_order_relaxed);
    } else {
      if (c.last_seq > 0 && seq > c.last_seq + 1)
        worker.gaps.fetch_add(static_cast<std::uint64_t>(seq - c.last_seq - 1),
                              std::memory_order_relaxed);
      c.last_seq = seq;
    }
    if (seq > 0 && seq < kMaxSeq) {
      worker.seq_count[seq].fetch_add(1, std::memory_order_relaxed);
      if (worker.seq_last_ns[seq].load(std::memory_order_relaxed) < t)
        worker.seq_last_ns[seq].store(t, std::memory_order_relaxed);
    }
    worker.states.fetch_add(1, std::memory_order_relaxed);
    return;
  }
  if (!c.welcomed && size > 17 && std::memcmp(data, R"({"type":"welcome")", 17) == 0) {
    c.welcomed = true;
    --worker.in_flight;
    worker.welcomed.fetch_add(1, std::memory_order_relaxed);
  }
}

// Parses whole frames from data[0..size); returns the bytes consumed.
std::size_t parse_frames(Worker& worker, Connection& c, const char* data, std::size_t size) {
  std::size_t at = 0;
  const std::int64_t t = now_ns();
  while (const auto frame = next_frame(data + at, size - at)) {
    const char* payload = data + at + frame->header;
    if (frame->opcode == 0x1)
      on_text(worker, c, payload, frame->length, t);
    else if (frame->opcode == 0x9)
      write_all_nonblocking(c.fd, pong_frame());
    else if (frame->opcode == 0x8) {
      close_connection(worker, c, false);
      return size;
    }
    at += frame->header + frame->length;
  }
  worker.last_activity_ns.store(t, std::memory_order_relaxed);
  return at;
}

// What drive_connection calls back for a subscriber.
struct SubscriberHandlers {
  Worker& worker;
  void close(Connection& c, bool failed) { close_connection(worker, c, failed); }
  void opened(Connection& c) { write_all_nonblocking(c.fd, kHelloFrame); }
  std::size_t frames(Connection& c, const char* data, std::size_t size) {
    return parse_frames(worker, c, data, size);
  }
};

void on_event(Worker& worker, Connection& c, std::uint32_t events, std::vector<char>& chunk) {
  SubscriberHandlers on{worker};
  drive_connection(worker.epoll_fd, worker.port, "/ws", c, events, chunk, on);
}

void run_worker(Worker& worker, std::vector<int> cores) {
  pin_to(cores);
  std::vector<char> chunk(kReadChunk);
  std::vector<epoll_event> events(512);
  while (!worker.stop.load(std::memory_order_relaxed)) {
    while (worker.to_connect.load(std::memory_order_relaxed) > 0 &&
           worker.in_flight < kMaxInFlightConnectsPerWorker) {
      worker.to_connect.fetch_sub(1, std::memory_order_relaxed);
      start_connect<Connection>(worker);
    }
    const int n = epoll_wait(worker.epoll_fd, events.data(), static_cast<int>(events.size()), 2);
    for (int i = 0; i < n; ++i)
      on_event(worker, *static_cast<Connection*>(events[i].data.ptr), events[i].events, chunk);
    worker.cpu_ns.store(thread_cpu_ns(), std::memory_order_relaxed);
  }
  for (auto& c : worker.connections)
    if (c->phase != Phase::closed) close(c->fd);
}

// --- One measurement ------------------------------------------------------------------------

struct SizeResult {
  std::size_t size = 0;
  double p50_ms = 0, p99_ms = 0;
  int latency_timeouts = 0;
  double deliveries_per_s = 0;
  int flood_states = 0;
  std::uint64_t delivered = 0, gaps = 0, disorder = 0;
  int missing_final = 0;
  bool flood_timeout = false;
  bool flood_skipped = false;
  double gen_busiest_cpu = 0;  // fraction of one core, busiest generator thread, during the flood
  double server_cpu = 0;       // fraction of one core, during the flood
};

struct RunResult {
  std::string relay;
  int clients = 0;
  bool connected = false;
  double connect_s = 0;
  double settle_s = 0;
  double rss_per_idle_kib = 0;
  int failed = 0;
  std::vector<SizeResult> sizes;
};

class Generator {
 public:
  Generator(int threads, std::vector<int> cores) : workers_(static_cast<std::size_t>(threads)) {
    for (auto& w : workers_) {
      w = std::make_unique<Worker>();
      w->epoll_fd = epoll_create1(0);
    }
    for (auto& w : workers_) w->thread = std::thread(run_worker, std::ref(*w), cores);
  }
  ~Generator() {
    for (auto& w : workers_) w->stop = true;
    for (auto& w : workers_) {
      w->thread.join();
      close(w->epoll_fd);
    }
  }
  std::vector<std::unique_ptr<Worker>>& workers() { return workers_; }

  template <class F>
  std::int64_t sum(F field) const {
    std::int64_t total = 0;
    for (const auto& w : workers_) total += field(*w);
    return total;
  }

 private:
  std::vector<std::unique_ptr<Worker>> workers_;
};

// One relay under test: its process, the N subscribers' generator and the publisher.
struct Subject {
  std::string relay;
  std::vector<std::string> command;
  bool with_flood = true;  // the floor relay does not queue, so it sits the floods out

  std::optional<ServerProcess> server;
  std::unique_ptr<Generator> generator;
  Publisher publisher;
  int seq = 0;
  std::vector<double> latencies;  // of the current state size
  RunResult result;

  std::int64_t arrived(int s) const {
    return generator->sum([s](const Worker& w) { return w.seq_count[s].load(); });
  }
  std::int64_t last_arrival(int s) const {
    std::int64_t last = 0;
    for (auto& w : generator->workers()) last = std::max(last, w->seq_last_ns[s].load());
    return last;
  }
  void stop() {
    if (!server) return;
    publisher.close_socket();
    generator.reset();
    stop_server(*server);
    server.reset();
  }
};

// Starts the relay, connects N subscribers, lets presence traffic die down and reads the memory
// per idle connection. Leaves the subject running (result.connected) or stopped.
// `upkeep` reads every connected publisher's socket (and answers pings) during the long waits.
void connect_subject(Subject& subject, int core, int clients, int threads,
                     const std::vector<int>& load_cores, const std::function<void()>& upkeep) {
  RunResult& result = subject.result;
  result.relay = subject.relay;
  result.clients = clients;
  subject.server = start_server(subject.command, std::to_string(core));
  if (!subject.server) return;
  pin_to(load_cores);
  subject.generator = std::make_unique<Generator>(threads, load_cores);
  auto& workers = subject.generator->workers();
  for (auto& w : workers) w->port = subject.server->port;

  Publisher& publisher = subject.publisher;
  if (!publisher.open(subject.server->port)) return subject.stop();
  publisher.send(masked_text_frame(state_payload(++subject.seq, 2048)));
  std::this_thread::sleep_for(std::chrono::milliseconds{200});
  publisher.drain();
  const long rss_before = rss_kib(subject.server->pid);

  const auto connect_start = Clock::now();
  for (std::size_t i = 0; i < workers.size(); ++i)
    workers[i]->to_connect = clients / threads + (static_cast<int>(i) < clients % threads ? 1 : 0);
  for (;;) {
    const auto welcomed = subject.generator->sum([](const Worker& w) { return w.welcomed.load(); });
    const auto failed = subject.generator->sum([](const Worker& w) { return w.failed.load(); });
    if (welcomed + failed >= clients) {
      result.connected = failed == 0;
      result.failed = static_cast<int>(failed);
      break;
    }
    if (Clock::now() - connect_start > kConnectTimeout) break;
    upkeep();
    std::this_thread::sleep_for(std::chrono::microseconds{200});
  }
  result.connect_s = std::chrono::duration<double>(Clock::now() - connect_start).count();
  if (!result.connected) return subject.stop();
  const auto settle_start = Clock::now();
  for (;;) {
    upkeep();
    std::int64_t last = 0;
    for (auto& w : workers) last = std::max(last, w->last_activity_ns.load());
    if (now_ns() - last > std::chrono::nanoseconds(kSettleQuietTime).count()) break;
    if (Clock::now() - settle_start > kSettleTimeout) break;
    std::this_thread::sleep_for(std::chrono::milliseconds{10});
  }
  result.settle_s = std::chrono::duration<double>(Clock::now() - settle_start).count();
  std::this_thread::sleep_for(std::chrono::milliseconds{300});
  result.rss_per_idle_kib =
      static_cast<double>(rss_kib(subject.server->pid) - rss_before) / static_cast<double>(clients);
}

// One fan-out: a state published until the last subscriber has it, in ms; nothing on a timeout.
std::optional<double> latency_round(Subject& subject, std::size_t size) {
  const int s = ++subject.seq;
  const int clients = subject.result.clients;
  const std::string frame = masked_text_frame(state_payload(s, size));
  subject.publisher.drain();
  const std::int64_t sent_at = now_ns();
  subject.publisher.send(frame);
  const auto deadline = Clock::now() + kRoundTimeout;
  while (subject.arrived(s) < clients && Clock::now() < deadline) std::this_thread::yield();
  if (subject.arrived(s) < clients) return std::nullopt;
  return static_cast<double>(subject.last_arrival(s) - sent_at) / 1e6;
}

// States back to back, as fast as the relay reads them.
void flood(Subject& subject, SizeResult& r, const std::function<void()>& upkeep) {
  auto& generator = *subject.generator;
  auto& workers = generator.workers();
  const int clients = subject.result.clients;
  const double per_state = static_cast<double>(clients) * static_cast<double>(r.size);
  r.flood_states =
      std::clamp(static_cast<int>(kFloodBudgetBytes / per_state), kFloodMinStates, kFloodMaxStates);
  const auto states_before = generator.sum([](const Worker& w) { return w.states.load(); });
  const auto gaps_before = generator.sum([](const Worker& w) { return w.gaps.load(); });
  const auto disorder_before = generator.sum([](const Worker& w) { return w.disorder.load(); });
  std::vector<std::int64_t> cpu_before;
  for (auto& w : workers) cpu_before.push_back(w->cpu_ns.load());
  const std::int64_t server_cpu_before = process_cpu_ns(subject.server->pid);
  const int first = subject.seq + 1;
  const int final_seq = subject.seq + r.flood_states;
  const std::int64_t flood_start = now_ns();
  for (int s = first; s <= final_seq; ++s)
    subject.publisher.send(masked_text_frame(state_payload(s, r.size)));
  subject.seq = final_seq;
  const auto deadline = Clock::now() + kFloodTimeout;
  while (subject.arrived(final_seq) < clients && Clock::now() < deadline) {
    upkeep();
    std::this_thread::sleep_for(std::chrono::microseconds{100});
  }
  r.flood_timeout = subject.arrived(final_seq) < clients;
  r.missing_final = clients - static_cast<int>(subject.arrived(final_seq));
  const std::int64_t flood_end = r.flood_timeout ? now_ns() : subject.last_arrival(final_seq);
  const double seconds = static_cast<double>(flood_end - flood_start) / 1e9;
  r.delivered = static_cast<std::uint64_t>(
      generator.sum([](const Worker& w) { return w.states.load(); }) - states_before);
  r.gaps = static_cast<std::uint64_t>(generator.sum([](const Worker& w) { return w.gaps.load(); }) -
                                      gaps_before);
  r.disorder = static_cast<std::uint64_t>(
      generator.sum([](const Worker& w) { return w.disorder.load(); }) - disorder_before);
  r.deliveries_per_s = static_cast<double>(r.delivered) / seconds;
  const double wall_ns = static_cast<double>(now_ns() - flood_start);
  for (std::size_t i = 0; i < workers.size(); ++i)
    r.gen_busiest_cpu =
        std::max(r.gen_busiest_cpu,
                 static_cast<double>(workers[i]->cpu_ns.load() - cpu_before[i]) / wall_ns);
  r.server_cpu =
      static_cast<double>(process_cpu_ns(subject.server->pid) - server_cpu_before) / wall_ns;
}

// All subjects at one N. They connect one after the other and then stay connected, so that the
// latency rounds can alternate between them: round k publishes once on every relay in turn (the
// first one rotating), and a slow patch of the machine lands on all of them alike instead of on
// whichever relay happened to be measured at that moment. Floods run one relay at a time.
std::vector<RunResult> measure(std::vector<Subject>& subjects, int core, int clients,
                               const std::vector<std::size_t>& sizes, int threads,
                               const std::vector<int>& load_cores) {
  const auto upkeep = [&subjects] {
    for (auto& subject : subjects)
      if (subject.server) subject.publisher.drain();
  };
  std::vector<Subject*> live;
  for (auto& subject : subjects) {
    connect_subject(subject, core, clients, threads, load_cores, upkeep);
    if (subject.result.connected) live.push_back(&subject);
  }
  for (const std::size_t size : sizes) {
    for (auto* subject : live) subject->latencies.clear();
    for (int round = 0; round < kLatencyRounds; ++round) {
      for (std::size_t k = 0; k < live.size(); ++k) {
        Subject& subject = *live[(static_cast<std::size_t>(round) + k) % live.size()];
        if (const auto ms = latency_round(subject, size)) subject.latencies.push_back(*ms);
        std::this_thread::sleep_for(kPauseBetweenRounds);
      }
    }
    for (auto* subject_pointer : live) {
      Subject& subject = *subject_pointer;
      SizeResult r;
      r.size = size;
      r.latency_timeouts = kLatencyRounds - static_cast<int>(subject.latencies.size());
      r.p50_ms = percentile(subject.latencies, 0.50);
      r.p99_ms = percentile(subject.latencies, 0.99);
      r.flood_skipped = !subject.with_flood;
      if (subject.with_flood) flood(subject, r, upkeep);
      subject.result.sizes.push_back(r);
      // Let the relay finish whatever it still holds before the next relay or size.
      std::this_thread::sleep_for(std::chrono::milliseconds{300});
    }
  }
  std::vector<RunResult> results;
  for (auto& subject : subjects) {
    subject.stop();
    results.push_back(subject.result);
  }
  return results;
}

// --- Report ---------------------------------------------------------------------------------

std::string kib(std::size_t bytes) { return std::to_string(bytes / 1024) + " KB"; }

void print_run(const RunResult& run) {
  if (!run.connected) {
    std::printf("%-6d %-10s connect FAILED after %.1f s (%d refused)\n", run.clients,
                run.relay.c_str(), run.connect_s, run.failed);
    return;
  }
  for (const auto& r : run.sizes) {
    if (r.flood_skipped) {
      std::printf(
          "%-6d %-10s %-6s %9.3f s %9.2f KiB %9.3f ms %9.3f ms %14s %9s %6s %6s %8s %8s%s\n",
          run.clients, run.relay.c_str(), kib(r.size).c_str(), run.connect_s, run.rss_per_idle_kib,
          r.p50_ms, r.p99_ms, "-", "-", "-", "-", "-", "-",
          r.latency_timeouts ? "  (timeouts)" : "");
      continue;
    }
    std::printf(
        "%-6d %-10s %-6s %9.3f s %9.2f KiB %9.3f ms %9.3f ms %12.0f/s %9llu %6llu %6d %7.0f%% "
        "%7.0f%%%s\n",
        run.clients, run.relay.c_str(), kib(r.size).c_str(), run.connect_s, run.rss_per_idle_kib,
        r.p50_ms, r.p99_ms, r.deliveries_per_s, static_cast<unsigned long long>(r.gaps),
        static_cast<unsigned long long>(r.disorder), r.missing_final, r.gen_busiest_cpu * 100,
        r.server_cpu * 100, r.flood_timeout || r.latency_timeouts ? "  (timeouts)" : "");
  }
}

struct Pair {
  RunResult ours, reference, floor;
};

std::string format_ratio(double numerator, double denominator) {
  if (denominator <= 0) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.2fx", numerator / denominator);
  return text;
}

// Each relay's fan-out latency divided by the floor's (1.00x = nothing beyond the kernel's own
// work), and the floor's p99 against the reference's: the best p99 ratio any relay could reach
// here.
void print_floor_ratios(const std::vector<Pair>& pairs) {
  bool any = false;
  for (const auto& pair : pairs) any = any || pair.floor.connected;
  if (!any) return;
  std::printf(
      "\nAgainst the floor (one send per subscriber from a bare epoll loop, floor_relay.cpp).\n");
  std::printf("%-6s %-6s %14s %14s %14s %14s %18s\n", "N", "state", "tavelune p50", "tavelune p99",
              "node-ws p50", "node-ws p99", "floor/node p99");
  const auto ratio = [](const RunResult& run, std::size_t i, double SizeResult::*field,
                        double denominator) -> std::string {
    if (!run.connected || i >= run.sizes.size()) return "-";
    return format_ratio(run.sizes[i].*field, denominator);
  };
  for (const auto& pair : pairs) {
    if (!pair.floor.connected) continue;
    for (std::size_t i = 0; i < pair.floor.sizes.size(); ++i) {
      const SizeResult& f = pair.floor.sizes[i];
      std::string best = "-";
      if (pair.reference.connected && i < pair.reference.sizes.size())
        best = format_ratio(f.p99_ms, pair.reference.sizes[i].p99_ms);
      std::printf("%-6d %-6s %14s %14s %14s %14s %18s\n", pair.floor.clients, kib(f.size).c_str(),
                  ratio(pair.ours, i, &SizeResult::p50_ms, f.p50_ms).c_str(),
                  ratio(pair.ours, i, &SizeResult::p99_ms, f.p99_ms).c_str(),
                  ratio(pair.reference, i, &SizeResult::p50_ms, f.p50_ms).c_str(),
                  ratio(pair.reference, i, &SizeResult::p99_ms, f.p99_ms).c_str(), best.c_str());
    }
  }
}

// --- The pinned, interleaved way -------------------------------------------------------------

// What the side-by-side rounds above cannot show: a relay measured alone. Every run starts a
// fresh process on the core, connects the subscribers, measures the fan-out and stops it, so
// nothing of one relay (its timers, the kernel's work it leaves behind, its subscribers' TCP
// state) lands in another's rounds. Runs alternate between tavelunelive-server and the floor, the
// first one swapping each time, and each run's ratio is taken against the neighbouring run of the
// other.
struct PinnedRun {
  std::string relay;
  double p50_ms = 0, p99_ms = 0;
  int timeouts = 0;
  bool connected = false;
};

PinnedRun pinned_run(const std::string& relay, const std::vector<std::string>& command, int core,
                     int clients, std::size_t size, int rounds, int threads,
                     const std::vector<int>& load_cores) {
  Subject subject;
  subject.relay = relay;
  subject.command = command;
  const auto upkeep = [&subject] {
    if (subject.server) subject.publisher.drain();
  };
  connect_subject(subject, core, clients, threads, load_cores, upkeep);
  PinnedRun run;
  run.relay = relay;
  run.connected = subject.result.connected;
  if (run.connected) {
    for (int round = 0; round < rounds; ++round) {
      if (const auto ms = latency_round(subject, size)) subject.latencies.push_back(*ms);
      std::this_thread::sleep_for(kPauseBetweenRounds);
    }
    run.timeouts = rounds - static_cast<int>(subject.latencies.size());
    run.p50_ms = percentile(subject.latencies, 0.50);
    run.p99_ms = percentile(subject.latencies, 0.99);
  }
  subject.stop();
  return run;
}

struct Spread {
  double median = 0, low = 0, high = 0;
};

Spread spread_of(std::vector<double> values) {
  if (values.empty()) return {};
  std::sort(values.begin(), values.end());
  return Spread{percentile(values, 0.5), values.front(), values.back()};
}

std::string format_spread(const Spread& s, const char* unit) {
  char text[96];
  std::snprintf(text, sizeof text, "%.3f%s (%.3f-%.3f)", s.median, unit, s.low, s.high);
  return text;
}

void measure_pinned(const std::vector<std::string>& ours, const std::vector<std::string>& floor,
                    int runs, int core, int clients, std::size_t size, int threads,
                    const std::vector<int>& load_cores) {
  std::printf(
      "\nPinned and interleaved: one relay at a time on core %d, a fresh process per run, %d "
      "subscribers, %s states, %d rounds per run; tavelune and floor runs alternate.\n",
      core, clients, kib(size).c_str(), kLatencyRounds);
  std::printf("%-4s %-10s %12s %12s\n", "run", "relay", "p50", "p99");
  std::fflush(stdout);
  std::vector<double> ours_p50, ours_p99, floor_p50, floor_p99, ratio_p50, ratio_p99;
  for (int i = 0; i < runs; ++i) {
    PinnedRun a, b;
    const auto run_ours = [&] {
      return pinned_run("tavelune", ours, core, clients, size, kLatencyRounds, threads, load_cores);
    };
    const auto run_floor = [&] {
      return pinned_run("floor", floor, core, clients, size, kLatencyRounds, threads, load_cores);
    };
    if (i % 2 == 0) {
      a = run_ours();
      b = run_floor();
    } else {
      b = run_floor();
      a = run_ours();
    }
    const PinnedRun* in_order[2] = {i % 2 == 0 ? &a : &b, i % 2 == 0 ? &b : &a};
    for (const PinnedRun* run : in_order) {
      if (!run->connected) {
        std::printf("%-4d %-10s connect FAILED\n", i + 1, run->relay.c_str());
        continue;
      }
      std::printf("%-4d %-10s %9.3f ms %9.3f ms%s\n", i + 1, run->relay.c_str(), run->p50_ms,
                  run->p99_ms, run->timeouts ? "  (timeouts)" : "");
    }
    std::fflush(stdout);
    if (!a.connected || !b.connected || a.timeouts || b.timeouts) continue;
    ours_p50.push_back(a.p50_ms);
    ours_p99.push_back(a.p99_ms);
    floor_p50.push_back(b.p50_ms);
    floor_p99.push_back(b.p99_ms);
    ratio_p50.push_back(a.p50_ms / b.p50_ms);
    ratio_p99.push_back(a.p99_ms / b.p99_ms);
  }
  if (ratio_p50.empty()) return;
  std::printf("Medians over %zu run pairs (min-max):\n", ratio_p50.size());
  std::printf("  tavelune  p50 %s  p99 %s\n", format_spread(spread_of(ours_p50), " ms").c_str(),
              format_spread(spread_of(ours_p99), " ms").c_str());
  std::printf("  floor     p50 %s  p99 %s\n", format_spread(spread_of(floor_p50), " ms").c_str(),
              format_spread(spread_of(floor_p99), " ms").c_str());
  std::printf("  tavelune / floor, pair by pair: p50 %s  p99 %s\n",
              format_spread(spread_of(ratio_p50), "x").c_str(),
              format_spread(spread_of(ratio_p99), "x").c_str());
}

}  // namespace

int main(int argc, char** argv) {
  std::string ours, node = "node", reference, floor_bin;
  std::string clients_text = "100,1000,5000", sizes_text = "2048,16384", load_cores_text = "4-11";
  int server_core = 2;
  int threads = 4;
  // "tavelune", "node-ws" or "floor": one relay side by side with none (for profiling);
  // "pinned": the pinned way alone.
  std::string only;
  // The pinned, interleaved way: run pairs (0 skips it), subscribers and state size.
  int pinned_runs = 8;
  int pinned_clients = 1000;
  std::size_t pinned_size = 16384;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    const std::string value = argv[i + 1];
    if (name == "--ours")
      ours = value;
    else if (name == "--node")
      node = value;
    else if (name == "--reference")
      reference = value;
    else if (name == "--floor")
      floor_bin = value;
    else if (name == "--clients")
      clients_text = value;
    else if (name == "--sizes")
      sizes_text = value;
    else if (name == "--server-core")
      server_core = std::atoi(value.c_str());
    else if (name == "--load-cores")
      load_cores_text = value;
    else if (name == "--threads")
      threads = std::atoi(value.c_str());
    else if (name == "--only")
      only = value;
    else if (name == "--pinned-runs")
      pinned_runs = std::atoi(value.c_str());
    else if (name == "--pinned-clients")
      pinned_clients = std::atoi(value.c_str());
    else if (name == "--pinned-size")
      pinned_size = static_cast<std::size_t>(std::atoll(value.c_str()));
  }
  if (ours.empty() || reference.empty()) {
    std::fprintf(stderr,
                 "usage: relay_bench --ours BIN --reference SCRIPT.mjs [--floor BIN] [--node NODE] "
                 "[--clients 100,1000,5000] [--sizes 2048,16384] [--server-core 2] "
                 "[--load-cores 4-11] [--threads 4] [--pinned-runs 8] [--pinned-clients 1000] "
                 "[--pinned-size 16384]\n");
    return 2;
  }
  std::signal(SIGPIPE, SIG_IGN);
  const auto clients = parse_list(clients_text);
  std::vector<std::size_t> sizes;
  for (int s : parse_list(sizes_text)) sizes.push_back(static_cast<std::size_t>(s));
  const auto load_cores = parse_list(load_cores_text);

  if (only != "pinned") {
    std::printf(
        "Relay benchmark: loopback, each relay pinned to core %d, load generator with %d "
        "threads on cores %s.\n",
        server_core, threads, load_cores_text.c_str());
    std::printf(
        "connect = N pages connected and welcomed; RSS/idle = resident memory per idle "
        "connection; p50/p99 = fan-out latency until the last subscriber has a state;\n"
        "deliveries = states delivered per second under a flood; gaps = states coalesced "
        "away (allowed); disorder and no-final = lost or reordered states (must be 0);\n"
        "gen = busiest load-generator thread's CPU, relay = relay's CPU, both during the "
        "flood.\n\n");
    std::printf("%-6s %-10s %-6s %11s %13s %12s %12s %14s %9s %6s %6s %8s %8s\n", "N", "relay",
                "state", "connect", "RSS/idle", "p50", "p99", "deliveries", "gaps", "disord",
                "nofin", "gen", "relay");
    std::fflush(stdout);

    std::vector<Pair> pairs;
    for (const int n : clients) {
      std::vector<Subject> subjects;
      const auto add = [&](const char* relay, std::vector<std::string> command, bool with_flood) {
        if (!only.empty() && only != relay) return;
        Subject subject;
        subject.relay = relay;
        subject.command = std::move(command);
        subject.with_flood = with_flood;
        subjects.push_back(std::move(subject));
      };
      add("tavelune", {ours, "--port", "0", "--bind", "127.0.0.1"}, true);
      add("node-ws", {node, reference, "0"}, true);
      if (!floor_bin.empty()) add("floor", {floor_bin}, false);
      Pair pair;
      for (const RunResult& run : measure(subjects, server_core, n, sizes, threads, load_cores)) {
        print_run(run);
        if (run.relay == "tavelune") pair.ours = run;
        if (run.relay == "node-ws") pair.reference = run;
        if (run.relay == "floor") pair.floor = run;
      }
      std::fflush(stdout);
      pairs.push_back(pair);
    }

    std::printf(
        "\nRatios (tavelune / node-ws): deliveries want >= 1.4x, p99 <= 0.5x, connect "
        "faster; targets apply at N = 1000 and 5000.\n");
    std::printf("%-6s %-6s %12s %10s %10s %10s %14s\n", "N", "state", "deliveries", "p50", "p99",
                "connect", "RSS/idle");
    for (const auto& pair : pairs) {
      if (!pair.ours.connected) {
        std::printf("%-6d no tavelune figures\n", pair.ours.clients);
        continue;
      }
      for (std::size_t i = 0; i < pair.ours.sizes.size(); ++i) {
        const auto& a = pair.ours.sizes[i];
        if (!pair.reference.connected || i >= pair.reference.sizes.size()) {
          std::printf(
              "%-6d %-6s  no node-ws figures (not measured, or it did not connect within "
              "%lld s)\n",
              pair.ours.clients, kib(a.size).c_str(),
              static_cast<long long>(kConnectTimeout.count()));
          continue;
        }
        const auto& b = pair.reference.sizes[i];
        std::printf("%-6d %-6s %11.2fx %9.2fx %9.2fx %9.3fx %13.2fx\n", pair.ours.clients,
                    kib(a.size).c_str(), a.deliveries_per_s / b.deliveries_per_s,
                    a.p50_ms / b.p50_ms, a.p99_ms / b.p99_ms,
                    pair.ours.connect_s / pair.reference.connect_s,
                    pair.ours.rss_per_idle_kib / pair.reference.rss_per_idle_kib);
      }
    }
    print_floor_ratios(pairs);
  }
  if (pinned_runs > 0 && !floor_bin.empty() && (only.empty() || only == "pinned"))
    measure_pinned({ours, "--port", "0", "--bind", "127.0.0.1"}, {floor_bin}, pinned_runs,
                   server_core, pinned_clients, pinned_size, threads, load_cores);
  return 0;
}
