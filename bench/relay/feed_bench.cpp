// Current-text feed benchmark: how long a change takes to reach N readers of /api/now/events,
// against N WebSocket outputs of the same relay, in the same run. Two tavelunelive-server
// processes pinned to the same core, one followed by N event streams, the other by N `output`
// pages; each has one control room publishing. The latency rounds alternate between the two (this
// machine's speed drifts over minutes), and a round is a state published until the last of the N
// readers has it. Loopback only, every phase bounded; nothing here asserts on timing.
//
// Built and run by bench/relay/feed.sh.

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
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "../shared/ws_load.hpp"

namespace {

using namespace bench;

constexpr auto kConnectTimeout = std::chrono::seconds{60};
constexpr auto kSettleTime = std::chrono::milliseconds{500};
constexpr auto kRoundTimeout = std::chrono::seconds{5};
constexpr auto kPauseBetweenRounds = std::chrono::milliseconds{2};
// A connection holds a slot until its reader is ready or closed, so no more than 64 per worker
// wait for a welcome or first record at once.
constexpr int kMaxInFlightConnectsPerWorker = 64;
constexpr std::size_t kReadChunk = 256 * 1024;
// Size of the per-round arrays. Both relays draw from one sequence and a round uses two numbers,
// so main caps the rounds at 4096 / 2 - 8 = 2040, whose last number is 4080.
constexpr int kMaxSeq = 4096;
// Where both kinds of reader find the round's number: the first line on air.
constexpr std::string_view kLinesMarker = R"("lines":[")";

enum class Kind { events, websocket };

// One reader of either kind, touched by its worker's thread alone while that thread runs.
// `pending` carries the bytes of an incomplete head, block or frame to the next read.
struct Connection {
  int fd = -1;
  Phase phase = Phase::connecting;
  std::string pending;
  bool ready = false;  // welcomed, or the stream's first record arrived
};

// A load thread and its readers. The main thread reads the atomics while the worker runs; the
// plain fields are set before the thread starts or belong to it. The alignment keeps two workers'
// counters off the same cache line.
struct alignas(64) Worker {
  Kind kind = Kind::events;
  int port = 0;
  int epoll_fd = -1;
  std::thread thread;
  std::vector<std::unique_ptr<Connection>> connections;
  // This worker's share of the readers, set before its thread starts and counted down as
  // connections begin.
  std::atomic<int> to_connect{0};
  int in_flight = 0;
  std::atomic<int> ready{0};
  std::atomic<int> failed{0};
  // Arrivals per round number, zeroed by the trailing (). Each number is used for one round, so
  // nothing is reset between rounds, and a late arrival from a timed-out round lands in its own
  // slot, not in the next round's count.
  std::unique_ptr<std::atomic<int>[]> seq_count { new std::atomic<int>[ kMaxSeq ]() };
  std::unique_ptr<std::atomic<std::int64_t>[]> seq_last_ns {
    new std::atomic<std::int64_t>[ kMaxSeq ]()
  };
  std::atomic<bool> stop{false};
};

const std::string kOutputHello = masked_text_frame(R"({"type":"hello","role":"output"})");

// The round's number after the lines marker in `text` (a frame, or an event's data), 0 for none.
int seq_in(std::string_view text) {
  // The digits end at the closing quote of the first line: "lines":["12","xxx gives 12. A first
  // line that does not begin with a digit also gives 0, which is why rounds are numbered from 1.
  const auto at = text.find(kLinesMarker);
  if (at == std::string_view::npos) return 0;
  int seq = 0;
  for (std::size_t i = at + kLinesMarker.size();
       i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    seq = seq * 10 + (text[i] - '0');
  return seq;
}

// Both kinds of reader end up here. The first call makes the reader ready and frees its connecting
// slot; a text without a round number, such as a welcome with no lines, does just that and counts
// for no round.
void arrived(Worker& worker, Connection& c, std::string_view text, std::int64_t t) {
  if (!c.ready) {
    c.ready = true;
    --worker.in_flight;
    worker.ready.fetch_add(1, std::memory_order_relaxed);
  }
  const int seq = seq_in(text);
  // Also keeps a number outside the arrays from being used as an index.
  if (seq <= 0 || seq >= kMaxSeq) return;
  worker.seq_count[seq].fetch_add(1, std::memory_order_relaxed);
  // This worker's thread is the sole writer of the slot, so a load followed by a store is enough
  // to keep the maximum.
  if (worker.seq_last_ns[seq].load(std::memory_order_relaxed) < t)
    worker.seq_last_ns[seq].store(t, std::memory_order_relaxed);
}

// Can be called again on a closed connection without closing the descriptor twice. A reader that
// closes before it is ready counts as failed whatever `failed` says, which makes connect_subject
// give up. One that leaves later with `failed` false is not counted, and the rounds after it fall
// short of their target and time out.
void close_connection(Worker& worker, Connection& c, bool failed) {
  if (c.phase == Phase::closed) return;
  if (!c.ready) --worker.in_flight;
  c.phase = Phase::closed;
  epoll_ctl(worker.epoll_fd, EPOLL_CTL_DEL, c.fd, nullptr);
  close(c.fd);
  if (failed || !c.ready) worker.failed.fetch_add(1, std::memory_order_relaxed);
}

// WebSocket outputs: whole frames; the welcome makes a page ready.
struct PageHandlers {
  Worker& worker;
  void close(Connection& c, bool failed) { close_connection(worker, c, failed); }
  void opened(Connection& c) { write_all_nonblocking(c.fd, kOutputHello); }
  std::size_t frames(Connection& c, const char* data, std::size_t size) {
    std::size_t at = 0;
    // Taken once before parsing, so every frame of this read gets the same time and the cost of
    // parsing the earlier ones is left out.
    const std::int64_t t = now_ns();
    while (const auto frame = next_frame(data + at, size - at)) {
      const std::string_view payload(data + at + frame->header, frame->length);
      if (frame->opcode == 0x1) {
        // Other text messages neither make the page ready nor count as an arrival.
        if (payload.starts_with(R"({"type":"welcome")") || payload.starts_with(kStateStart))
          arrived(worker, c, payload, t);
      } else if (frame->opcode == 0x9) {
        write_all_nonblocking(c.fd, pong_frame());
      } else if (frame->opcode == 0x8) {
        close_connection(worker, c, false);
        // The descriptor is closed by now, so the whole buffer is reported as consumed and parsing
        // stops.
        return size;
      }
      at += frame->header + frame->length;
    }
    return at;
  }
  static constexpr std::string_view kStateStart = R"({"type":"state")";
};

// Event streams: the answer's head, then blocks ending in a blank line; each event's data is a
// record.
void drive_stream(Worker& worker, Connection& c, std::uint32_t events, std::vector<char>& chunk) {
  if (c.phase == Phase::closed) return;
  if (c.phase == Phase::connecting) {
    if (!(events & (EPOLLOUT | EPOLLERR | EPOLLHUP))) return;
    // Nothing in this function moves the phase on to handshaking; it relies on send_when_connected
    // for that once the request is sent.
    if (!send_when_connected(worker.epoll_fd, c,
                             "GET /api/now/events HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"))
      close_connection(worker, c, true);
    return;
  }
  for (;;) {
    const ssize_t n = recv(c.fd, chunk.data(), chunk.size(), 0);
    // End of stream or a real error. Passing false still counts a failure if no record had
    // arrived.
    if (n == 0 || (n < 0 && errno != EAGAIN)) return close_connection(worker, c, false);
    if (n < 0) return;
    // Stamped before the blocks are searched, so the parsing below adds nothing to the measured
    // latency.
    const std::int64_t t = now_ns();
    c.pending.append(chunk.data(), static_cast<std::size_t>(n));
    std::size_t at = 0;
    if (c.phase == Phase::handshaking) {
      const auto end = c.pending.find("\r\n\r\n");
      // The head is not complete yet: it stays in `pending` and the next recv adds to it.
      if (end == std::string::npos) continue;
      if (c.pending.compare(0, 12, "HTTP/1.1 200") != 0) return close_connection(worker, c, true);
      c.phase = Phase::open;
      at = end + 4;
    }
    for (;;) {
      // Blocks are cut straight from the body, so this relies on the server sending it without
      // chunked framing, whose size lines would stand in front of the id.
      const auto end = c.pending.find("\n\n", at);
      if (end == std::string::npos) break;
      const std::string_view block(c.pending.data() + at, end - at);
      // Blocks that do not open with an id line, such as a comment line, are skipped.
      if (block.starts_with("id: ")) arrived(worker, c, block, t);
      at = end + 2;
    }
    // Drops the complete blocks in one go and keeps the unfinished tail. It must come after the
    // loop, because `block` points into `pending`.
    c.pending.erase(0, at);
    // A read that did not fill the chunk had emptied the socket, which saves a recv that would
    // most likely return EAGAIN.
    if (static_cast<std::size_t>(n) < chunk.size()) return;
  }
}

// Body of a worker thread: it opens connections as slots come free, then hands each event to the
// driver for its kind of reader, until `stop` is set.
void run_worker(Worker& worker, std::vector<int> cores) {
  pin_to(cores);
  std::vector<char> chunk(kReadChunk);
  std::vector<epoll_event> events(512);
  PageHandlers pages{worker};
  while (!worker.stop.load(std::memory_order_relaxed)) {
    while (worker.to_connect.load(std::memory_order_relaxed) > 0 &&
           worker.in_flight < kMaxInFlightConnectsPerWorker) {
      worker.to_connect.fetch_sub(1, std::memory_order_relaxed);
      start_connect<Connection>(worker);
    }
    // The 2 ms limit lets the loop notice `stop` and open further connections when no event comes.
    const int n = epoll_wait(worker.epoll_fd, events.data(), static_cast<int>(events.size()), 2);
    for (int i = 0; i < n; ++i) {
      auto& c = *static_cast<Connection*>(events[i].data.ptr);
      if (worker.kind == Kind::events)
        drive_stream(worker, c, events[i].events, chunk);
      else
        drive_connection(worker.epoll_fd, worker.port, "/ws", c, events[i].events, chunk, pages);
    }
  }
  // Closed connections are skipped: their descriptor number may already belong to something else.
  for (auto& c : worker.connections)
    if (c->phase != Phase::closed) close(c->fd);
}

// A whole LiveState with the round's number as its first line, padded to about `size` bytes.
std::string state_frame(int seq, std::size_t size) {
  const std::string at = std::to_string(now_ns() / 1'000'000);
  const std::string head =
      R"({"type":"state","state":{"program":{"id":"s)" + std::to_string(seq) +
      R"(","kind":"song","section":"verse","label":"Couplet 1","text":{"lines":[")" +
      std::to_string(seq) + R"(",")";
  const std::string tail =
      R"("]}},"next":null,"programAt":)" + at +
      R"(,"blackout":false,"logo":false,"dualLook":true,"transition":"fade",)"
      R"("background":{"type":"preset","id":"aurora"},)"
      R"("item":{"id":"i","title":"Banc d'essai","slides":[]},"index":0,)"
      R"("stage":{"message":"","timer":{"running":false,"startedAt":null,"elapsedMs":0}},)"
      R"("brand":{"name":"TaveluneLive","tagline":"Bienvenue"},"updatedAt":)" +
      at + "}}";
  // The head leaves a second line open and the tail closes it, so the padding is a run of x inside
  // that line. A `size` below the fixed part gives no padding and a payload longer than asked.
  const std::size_t fixed = head.size() + tail.size();
  return masked_text_frame(head + std::string(size > fixed ? size - fixed : 0, 'x') + tail);
}

// One relay and its N readers of one kind.
struct Subject {
  const char* name;
  Kind kind;
  std::optional<ServerProcess> server;
  std::vector<std::unique_ptr<Worker>> workers;
  Publisher control;
  std::vector<double> latencies;

  std::int64_t sum(const std::function<std::int64_t(const Worker&)>& field) const {
    std::int64_t total = 0;
    for (const auto& w : workers) total += field(*w);
    return total;
  }
  // Readers that have this round's state, over all workers; the round is complete when it reaches
  // the number of clients.
  std::int64_t arrived(int seq) const {
    return sum([seq](const Worker& w) { return w.seq_count[seq].load(); });
  }
  std::int64_t last_arrival(int seq) const {
    std::int64_t last = 0;
    for (const auto& w : workers) last = std::max(last, w->seq_last_ns[seq].load());
    return last;
  }
  // Every worker is told to stop before the first join, so they wind down together, and an epoll
  // descriptor is closed after the thread that waits on it has ended. Calling this on a subject
  // that was never connected does nothing, which main's failure path needs.
  void stop() {
    for (auto& w : workers) w->stop = true;
    for (auto& w : workers) {
      w->thread.join();
      close(w->epoll_fd);
    }
    workers.clear();
    if (server) stop_server(*server);
    server.reset();
  }
};

// Starts the relay, opens its control room, then spreads the readers over the workers and waits
// until all are ready. After a false return the caller still has to call stop(), since the server
// and threads may be running.
bool connect_subject(Subject& subject, const std::string& binary, int core, int clients,
                     int threads, const std::vector<int>& load_cores) {
  subject.server =
      start_server({binary, "--port", "0", "--bind", "127.0.0.1"}, std::to_string(core));
  if (!subject.server || !subject.control.open(subject.server->port)) return false;
  for (int i = 0; i < threads; ++i) {
    auto worker = std::make_unique<Worker>();
    worker->kind = subject.kind;
    worker->port = subject.server->port;
    worker->epoll_fd = epoll_create1(0);
    // The remainder goes to the first workers: 10 clients over 4 threads gives 3, 3, 2, 2.
    worker->to_connect = clients / threads + (i < clients % threads ? 1 : 0);
    subject.workers.push_back(std::move(worker));
  }
  // No return may come between filling `workers` and this line, because stop() joins every
  // worker's thread.
  for (auto& w : subject.workers) w->thread = std::thread(run_worker, std::ref(*w), load_cores);
  const auto start = Clock::now();
  for (;;) {
    const auto ready = subject.sum([](const Worker& w) { return w.ready.load(); });
    const auto failed = subject.sum([](const Worker& w) { return w.failed.load(); });
    // One failed reader ends the run: there is no retry, and a round needs all of them.
    if (failed > 0) {
      std::fprintf(stderr, "[bench] %s: %lld readers failed to connect\n", subject.name,
                   static_cast<long long>(failed));
      return false;
    }
    if (ready >= clients) break;
    if (Clock::now() - start > kConnectTimeout) return false;
    subject.control.drain();
    std::this_thread::sleep_for(std::chrono::milliseconds{1});
  }
  std::fprintf(stderr, "[bench] %s: %d readers in %.2f s\n", subject.name, clients,
               std::chrono::duration<double>(Clock::now() - start).count());
  return true;
}

// The frame is built and the control connection drained before the clock starts, so neither counts
// as latency.
std::optional<double> latency_round(Subject& subject, int seq, int clients, std::size_t size) {
  const std::string frame = state_frame(seq, size);
  subject.control.drain();
  const std::int64_t sent_at = now_ns();
  subject.control.send(frame);
  const auto deadline = Clock::now() + kRoundTimeout;
  while (subject.arrived(seq) < clients && Clock::now() < deadline) std::this_thread::yield();
  if (subject.arrived(seq) < clients) return std::nullopt;
  // Both times come from now_ns, and the arrival is the one stamped by the worker, so a delay in
  // this thread's polling does not lengthen the result. Nanoseconds become milliseconds.
  return static_cast<double>(subject.last_arrival(seq) - sent_at) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  std::string ours, load_cores_text = "4-11";
  int clients = 2000, server_core = 2, threads = 4, rounds = 200;
  std::size_t size = 2048;
  // Options are read in name and value pairs; an unknown name, or a last name without a value, is
  // ignored.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string name = argv[i];
    const std::string value = argv[i + 1];
    if (name == "--ours") ours = value;
    if (name == "--clients") clients = std::atoi(value.c_str());
    if (name == "--size") size = static_cast<std::size_t>(std::atoi(value.c_str()));
    if (name == "--rounds") rounds = std::min(std::atoi(value.c_str()), kMaxSeq / 2 - 8);
    if (name == "--server-core") server_core = std::atoi(value.c_str());
    if (name == "--load-cores") load_cores_text = value;
    if (name == "--threads") threads = std::atoi(value.c_str());
  }
  if (ours.empty()) {
    std::fprintf(stderr,
                 "usage: feed_bench --ours BIN [--clients 2000] [--size 2048] [--rounds 200] "
                 "[--server-core 2] [--load-cores 4-11] [--threads 4]\n");
    return 2;
  }
  // Writing to a connection the other side has closed then returns an error instead of ending the
  // process.
  std::signal(SIGPIPE, SIG_IGN);
  // Two relays of N readers each: twice N descriptors here.
  rlimit files{};
  // Raises the soft limit to the hard one, before any server is started, so that child processes
  // inherit it too.
  if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
  }
  const auto load_cores = parse_list(load_cores_text);
  pin_to(load_cores);

  Subject subjects[] = {{"events", Kind::events, {}, {}, {}, {}},
                        {"websocket", Kind::websocket, {}, {}, {}, {}}};
  for (auto& subject : subjects)
    if (!connect_subject(subject, ours, server_core, clients, threads, load_cores)) {
      std::fprintf(stderr, "[bench] %s: could not connect %d readers\n", subject.name, clients);
      for (auto& s : subjects) s.stop();
      return 1;
    }
  std::this_thread::sleep_for(kSettleTime);

  // Shared by both subjects and incremented before use, so the first round gets 1 and no number
  // occurs twice.
  int seq = 0;
  int timeouts = 0;
  for (int round = 0; round < rounds; ++round) {
    for (std::size_t k = 0; k < 2; ++k) {
      // The order swaps each round: events first in round 0, websocket first in round 1, so
      // neither kind keeps the same place in the pair.
      Subject& subject = subjects[(static_cast<std::size_t>(round) + k) % 2];
      // A round that timed out adds no latency; it is left out of the percentiles and shows in the
      // note after the ratio.
      if (const auto ms = latency_round(subject, ++seq, clients, size))
        subject.latencies.push_back(*ms);
      else
        ++timeouts;
      std::this_thread::sleep_for(kPauseBetweenRounds);
    }
  }
  for (auto& subject : subjects) subject.stop();

  std::printf(
      "Feed benchmark: %d readers per relay, %zu-byte states, %d rounds; each relay on core %d, "
      "readers on cores %s.\n"
      "p50/p99 = a state published until the last reader has it.\n\n",
      clients, size, rounds, server_core, load_cores_text.c_str());
  std::printf("%-22s %12s %12s %9s\n", "readers", "p50", "p99", "rounds");
  for (const auto& subject : subjects)
    std::printf("%-22s %9.3f ms %9.3f ms %9zu\n",
                subject.kind == Kind::events ? "/api/now/events" : "/ws outputs",
                percentile(subject.latencies, 0.50), percentile(subject.latencies, 0.99),
                subject.latencies.size());
  const double events_p99 = percentile(subjects[0].latencies, 0.99);
  const double ws_p99 = percentile(subjects[1].latencies, 0.99);
  // Prints 0.00x when the WebSocket p99 is zero, to avoid the division. The target is for the
  // reader of the report: missing it does not change the exit code.
  std::printf("\nRatio p99 events / WebSocket outputs: %.2fx (wanted <= 1.5x)%s\n",
              ws_p99 > 0 ? events_p99 / ws_p99 : 0.0, timeouts ? "  (some rounds timed out)" : "");
  return 0;
}
