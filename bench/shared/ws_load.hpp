// Pieces every load generator under bench/ shares: a clock, CPU pinning, the client side of the
// WebSocket framing, starting and stopping a server process, and reading its memory and CPU.
// Header-only: each benchmark is one file compiled by its run.sh.
#pragma once

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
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

namespace bench {

using Clock = std::chrono::steady_clock;

inline constexpr auto kServerStartTimeout = std::chrono::seconds{10};

inline std::int64_t now_ns() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
      .count();
}

inline std::int64_t thread_cpu_ns() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

inline void pin_to(const std::vector<int>& cores) {
  cpu_set_t set;
  CPU_ZERO(&set);
  for (int core : cores) CPU_SET(core, &set);
  sched_setaffinity(0, sizeof set, &set);
}

// --- WebSocket framing (client side: frames we send are masked; ours with a zero key) ---------

inline std::string masked_text_frame(const std::string& payload) {
  std::string frame;
  const std::size_t n = payload.size();
  frame.push_back(static_cast<char>(0x81));
  if (n < 126) {
    frame.push_back(static_cast<char>(0x80 | n));
  } else if (n < 65536) {
    frame.push_back(static_cast<char>(0x80 | 126));
    frame.push_back(static_cast<char>((n >> 8) & 0xFF));
    frame.push_back(static_cast<char>(n & 0xFF));
  } else {
    frame.push_back(static_cast<char>(0x80 | 127));
    for (int shift = 56; shift >= 0; shift -= 8)
      frame.push_back(static_cast<char>((static_cast<std::uint64_t>(n) >> shift) & 0xFF));
  }
  frame.append(4, '\0');  // masking key 0: the payload goes as is
  frame += payload;
  return frame;
}

struct FrameExtent {
  int opcode;
  std::size_t header, length;
};

// The frame at the start of data[0..size), or nothing while it is incomplete.
inline std::optional<FrameExtent> next_frame(const char* data, std::size_t size) {
  if (size < 2) return std::nullopt;
  const auto* p = reinterpret_cast<const unsigned char*>(data);
  std::uint64_t length = p[1] & 0x7F;
  std::size_t header = 2;
  if (length == 126) {
    if (size < 4) return std::nullopt;
    length = (static_cast<std::uint64_t>(p[2]) << 8) | p[3];
    header = 4;
  } else if (length == 127) {
    if (size < 10) return std::nullopt;
    length = 0;
    for (int i = 0; i < 8; ++i) length = (length << 8) | p[2 + i];
    header = 10;
  }
  if (p[1] & 0x80) header += 4;  // servers do not mask, but tolerate it
  if (size < header + length) return std::nullopt;
  return FrameExtent{p[0] & 0x0F, header, static_cast<std::size_t>(length)};
}

inline std::string pong_frame() { return std::string("\x8A\x80\0\0\0\0", 6); }

// "1,3,5-8" as the numbers it lists.
inline std::vector<int> parse_list(const std::string& text) {
  std::vector<int> out;
  std::stringstream in(text);
  std::string part;
  while (std::getline(in, part, ',')) {
    const auto dash = part.find('-');
    if (dash == std::string::npos) {
      out.push_back(std::atoi(part.c_str()));
    } else {
      for (int i = std::atoi(part.substr(0, dash).c_str());
           i <= std::atoi(part.substr(dash + 1).c_str()); ++i)
        out.push_back(i);
    }
  }
  return out;
}

// --- Server processes -----------------------------------------------------------------------

struct ServerProcess {
  pid_t pid = -1;
  int port = 0;
};

// Starts `command` on the CPUs `cores` (taskset's list form, "2" or "1-4") and waits for its
// start-up line.
inline std::optional<ServerProcess> start_server(const std::vector<std::string>& command,
                                                 const std::string& cores) {
  int out[2];
  if (pipe(out) != 0) return std::nullopt;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    close(out[0]);
    std::vector<std::string> full{"taskset", "-c", cores};
    full.insert(full.end(), command.begin(), command.end());
    std::vector<char*> argv;
    for (auto& arg : full) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execvp("taskset", argv.data());
    _exit(127);
  }
  close(out[1]);
  std::string text;
  const auto deadline = Clock::now() + kServerStartTimeout;
  while (Clock::now() < deadline && text.find('\n') == std::string::npos) {
    pollfd p{out[0], POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char chunk[512];
    const ssize_t n = read(out[0], chunk, sizeof chunk);
    if (n <= 0) break;
    text.append(chunk, static_cast<std::size_t>(n));
  }
  // Keep reading the pipe in the background so the server never blocks on its output.
  std::thread([fd = out[0]] {
    char chunk[512];
    while (read(fd, chunk, sizeof chunk) > 0) {
    }
    close(fd);
  }).detach();
  const auto at = text.find("listening on port ");
  if (at == std::string::npos) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    std::fprintf(stderr, "server did not start: %s\n", text.c_str());
    return std::nullopt;
  }
  const int port = std::atoi(text.c_str() + at + 18);
  std::fprintf(stderr, "[bench] %s: pid %d, port %d\n", command[0].c_str(), pid, port);
  return ServerProcess{pid, port};
}

inline void stop_server(const ServerProcess& server) {
  kill(server.pid, SIGTERM);
  for (int i = 0; i < 200; ++i) {
    if (waitpid(server.pid, nullptr, WNOHANG) == server.pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds{10});
  }
  kill(server.pid, SIGKILL);
  waitpid(server.pid, nullptr, 0);
}

inline long rss_kib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string key;
  while (status >> key)
    if (key == "VmRSS:") {
      long kib = 0;
      status >> kib;
      return kib;
    }
  return -1;
}

// utime + stime of a process, in ns.
inline std::int64_t process_cpu_ns(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const auto close_paren = text.rfind(')');
  if (close_paren == std::string::npos) return 0;
  std::istringstream fields(text.substr(close_paren + 2));
  std::string field;
  long long utime = 0, stime = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::atoll(field.c_str());
    if (i == 15) stime = std::atoll(field.c_str());
  }
  return (utime + stime) * (1'000'000'000 / sysconf(_SC_CLK_TCK));
}

inline std::string handshake_request(int port, const std::string& target = "/ws") {
  return "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
         "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
         "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
}

inline void write_all_nonblocking(int fd, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EAGAIN) {
      pollfd p{fd, POLLOUT, 0};
      poll(&p, 1, 100);
      continue;
    }
    return;
  }
}

inline double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(index, values.size() - 1)];
}

// A state frame's text as the benchmarks publish it: a sequence number first (read back without
// parsing JSON), then padding up to `size` bytes.
inline const std::string kStatePrefix = R"({"type":"state","state":{"seq":)";

inline std::string state_payload(int seq, std::size_t size) {
  std::string text = kStatePrefix + std::to_string(seq) + R"(,"updatedAt":)" +
                     std::to_string(now_ns() / 1'000'000) + R"(,"padding":")";
  const std::size_t tail = 3;  // "}}
  if (text.size() + tail < size) text.append(size - text.size() - tail, 'x');
  text += "\"}}";
  return text;
}

// --- One client connection driven by an epoll worker ------------------------------------------

enum class Phase { idle, connecting, handshaking, open, closed };

// A connection to the loopback `port` (TCP_NODELAY): connected, or when not `blocking` being
// opened; -1 when it cannot be.
inline int connect_loopback(int port, bool blocking) {
  const int fd = socket(AF_INET, SOCK_STREAM | (blocking ? 0 : SOCK_NONBLOCK), 0);
  if (fd < 0) return -1;
  const int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const int rc = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  if (rc != 0 && !(errno == EINPROGRESS && !blocking)) {
    close(fd);
    return -1;
  }
  return fd;
}

// Opens one more connection of `worker` (its epoll_fd, port, connections, in_flight and failed),
// watched for the end of its connect.
template <class Connection, class Worker>
void start_connect(Worker& worker) {
  const int fd = connect_loopback(worker.port, false);
  if (fd < 0) {
    worker.failed.fetch_add(1);
    return;
  }
  auto connection = std::make_unique<Connection>();
  connection->fd = fd;
  epoll_event event{};
  event.events = EPOLLIN | EPOLLOUT;
  event.data.ptr = connection.get();
  epoll_ctl(worker.epoll_fd, EPOLL_CTL_ADD, fd, &event);
  ++worker.in_flight;
  worker.connections.push_back(std::move(connection));
}

// The connect of `c` (watched for EPOLLOUT) completed: sends `request` and waits for the answer
// (EPOLLIN). False when the connect failed.
template <class Connection>
bool send_when_connected(int epoll_fd, Connection& c, const std::string& request) {
  int error = 0;
  socklen_t length = sizeof error;
  getsockopt(c.fd, SOL_SOCKET, SO_ERROR, &error, &length);
  if (error != 0) return false;
  write_all_nonblocking(c.fd, request);
  c.phase = Phase::handshaking;
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.ptr = &c;
  epoll_ctl(epoll_fd, EPOLL_CTL_MOD, c.fd, &event);
  return true;
}

// --- The publisher (the control room) ---------------------------------------------------------

class Publisher {
 public:
  bool open(int port) {
    fd_ = connect_loopback(port, true);
    if (fd_ < 0) return false;
    const std::string request = handshake_request(port);
    if (::send(fd_, request.data(), request.size(), MSG_NOSIGNAL) < 0) return false;
    std::string answer;
    char chunk[4096];
    while (answer.find("\r\n\r\n") == std::string::npos) {
      const ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
      if (n <= 0) return false;
      answer.append(chunk, static_cast<std::size_t>(n));
    }
    if (answer.substr(0, 12) != "HTTP/1.1 101") return false;
    inbox_ = answer.substr(answer.find("\r\n\r\n") + 4);
    fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
    send(masked_text_frame(R"({"type":"hello","role":"control"})"));
    return true;
  }
  // Writes all of `bytes`, reading (and discarding) what the relay sends meanwhile.
  void send(const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
      const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n > 0) {
        sent += static_cast<std::size_t>(n);
        continue;
      }
      if (n < 0 && errno != EAGAIN) return;
      pollfd p{fd_, POLLOUT | POLLIN, 0};
      poll(&p, 1, 50);
      if (p.revents & POLLIN) drain();
    }
  }
  // Reads what the relay sent (welcome, presence) and answers its pings, so that a publisher
  // left idle while another relay is measured keeps its connection.
  void drain() {
    char chunk[65536];
    int pings = 0;
    for (ssize_t n; (n = recv(fd_, chunk, sizeof chunk, MSG_DONTWAIT)) > 0;) {
      inbox_.append(chunk, static_cast<std::size_t>(n));
      std::size_t at = 0;
      while (const auto frame = next_frame(inbox_.data() + at, inbox_.size() - at)) {
        if (frame->opcode == 0x9) ++pings;
        at += frame->header + frame->length;
      }
      inbox_.erase(0, at);
    }
    const std::string pong = pong_frame();
    for (; pings > 0; --pings) write_all_nonblocking(fd_, pong);
  }
  void close_socket() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
  std::string inbox_;  // an incomplete frame from the relay
};

// Advances connection `c` (with members `fd`, `phase` and `pending`, an incomplete frame or
// handshake answer carried to the next read) on an epoll event: the connect completes and the
// upgrade request to `target` goes out, the 101 answer arrives (`on.opened(c)`, which sends the
// hello), then frames (`on.frames(c, data, size)` parses whole frames and returns the bytes it
// used). `on.close(c, failed)` ends the connection; `failed` when it never opened.
template <class Connection, class Handlers>
void drive_connection(int epoll_fd, int port, const std::string& target, Connection& c,
                      std::uint32_t events, std::vector<char>& chunk, Handlers& on) {
  if (c.phase == Phase::closed) return;
  if (c.phase == Phase::connecting) {
    if (!(events & (EPOLLOUT | EPOLLERR | EPOLLHUP))) return;
    if (!send_when_connected(epoll_fd, c, handshake_request(port, target))) on.close(c, true);
    return;
  }
  for (;;) {
    const ssize_t n = recv(c.fd, chunk.data(), chunk.size(), 0);
    if (n == 0 || (n < 0 && errno != EAGAIN)) return on.close(c, c.phase != Phase::open);
    if (n < 0) return;
    const char* data = chunk.data();
    std::size_t size = static_cast<std::size_t>(n);
    if (!c.pending.empty()) {
      c.pending.append(data, size);
      data = c.pending.data();
      size = c.pending.size();
    }
    std::size_t used = 0;
    if (c.phase == Phase::handshaking) {
      const std::string_view text(data, size);
      const auto end = text.find("\r\n\r\n");
      if (end == std::string_view::npos) {
        if (c.pending.empty()) c.pending.assign(data, size);
        continue;
      }
      if (text.substr(0, 12) != "HTTP/1.1 101") return on.close(c, true);
      used = end + 4;
      c.phase = Phase::open;
      on.opened(c);
    }
    used += on.frames(c, data + used, size - used);
    if (c.phase == Phase::closed) return;
    if (data == c.pending.data()) {
      c.pending.erase(0, used);
    } else if (used < size) {
      c.pending.assign(data + used, size - used);
    }
    if (static_cast<std::size_t>(n) < chunk.size()) return;
  }
}

}  // namespace bench
