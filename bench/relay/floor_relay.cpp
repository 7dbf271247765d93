// The floor of a fan-out on this machine: the least any relay must do per published state, with
// nothing else around it. One epoll thread; a canned handshake answer and welcome; each state
// frame from the control connection is unmasked once and handed to every other connection with
// one send() each. No kept state, no queues: a send that would block is left unfinished, so only
// the benchmark's latency rounds (never its flood) are meaningful here.
//
// Like any relay of the protocol it tells every page when the number of pages changed, in one
// "presence" frame per 40 ms of joins. That is no work per state, but it decides how the pages'
// TCP acknowledges the states that follow. A page sends its hello right after the 101, so Linux
// treats the connection as interactive and delays its ACKs; it leaves that mode only when a
// delayed-ACK timer expires. After a lone welcome the timer expires and the page then ACKs every
// state at once; a presence frame arriving first gets the ACK out early, and the page stays in
// delayed-ACK mode, quicker per state. On loopback a quicker subscriber thread is asleep again
// when the next state comes, and waking it is paid on the relay's core (an IPI, more than the
// send itself on a VM): a floor without presence measures a fan-out no relay can have.
//
// Usage: floor_relay   (prints "floor relay listening on port N", then serves on 127.0.0.1)

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <cerrno>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <csignal>

namespace {

constexpr std::size_t kReadChunkBytes = 256 * 1024;
constexpr int kMaxEvents = 256;
// Joins within this window are told in one "presence" frame, as tavelunelive-server does.
constexpr auto kPresenceCoalesceWindow = std::chrono::milliseconds{40};

struct Peer {
  int fd = -1;
  bool upgraded = false;
  bool control = false;
  bool said_hello = false;
  std::string pending;  // bytes of an incomplete request or frame
};

std::unordered_map<int, std::unique_ptr<Peer>> peers;
std::vector<int> subscribers;  // fds of the non-control connections, in hello order
std::optional<std::chrono::steady_clock::time_point> presence_due;

const std::string kUpgradeAnswer =
    "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
    "Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n\r\n";

std::string unmasked_text_frame(std::string_view payload) {
  std::string frame;
  const std::size_t n = payload.size();
  frame.push_back(static_cast<char>(0x81));
  if (n < 126) {
    frame.push_back(static_cast<char>(n));
  } else if (n < 65536) {
    frame.push_back(static_cast<char>(126));
    frame.push_back(static_cast<char>(n >> 8));
    frame.push_back(static_cast<char>(n & 0xFF));
  } else {
    frame.push_back(static_cast<char>(127));
    for (int shift = 56; shift >= 0; shift -= 8)
      frame.push_back(static_cast<char>((static_cast<std::uint64_t>(n) >> shift) & 0xFF));
  }
  frame.append(payload);
  return frame;
}

const std::string kWelcome =
    unmasked_text_frame(R"({"type":"welcome","controlConnected":true,"clients":0,"state":null})");

void send_best_effort(int fd, const std::string& bytes) {
  (void)::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

void close_peer(int fd) {
  if (!presence_due) presence_due = std::chrono::steady_clock::now() + kPresenceCoalesceWindow;
  std::erase(subscribers, fd);
  peers.erase(fd);
  close(fd);
}

// Consumes whole client frames from peer.pending.
void on_frames(Peer& peer) {
  std::size_t at = 0;
  std::string& data = peer.pending;
  while (data.size() - at >= 6) {
    auto* p = reinterpret_cast<unsigned char*>(data.data() + at);
    std::uint64_t length = p[1] & 0x7F;
    std::size_t header = 2;
    if (length == 126) {
      length = (static_cast<std::uint64_t>(p[2]) << 8) | p[3];
      header = 4;
    } else if (length == 127) {
      if (data.size() - at < 14) break;
      length = 0;
      for (int i = 0; i < 8; ++i) length = (length << 8) | p[2 + i];
      header = 10;
    }
    if (data.size() - at < header + 4 + length) break;
    const unsigned char* key = p + header;
    char* payload = data.data() + at + header + 4;
    for (std::uint64_t i = 0; i < length; ++i) payload[i] ^= static_cast<char>(key[i & 3]);
    const std::string_view text(payload, static_cast<std::size_t>(length));
    at += header + 4 + static_cast<std::size_t>(length);
    if ((p[0] & 0x0F) != 0x1) continue;
    if (text.find(R"("type":"hello")") != std::string_view::npos) {
      peer.control = text.find(R"("role":"control")") != std::string_view::npos;
      peer.said_hello = true;
      if (!peer.control) subscribers.push_back(peer.fd);
      send_best_effort(peer.fd, kWelcome);
      if (!presence_due) presence_due = std::chrono::steady_clock::now() + kPresenceCoalesceWindow;
    } else if (peer.control) {
      const std::string frame = unmasked_text_frame(text);
      for (const int fd : subscribers) send_best_effort(fd, frame);
    }
  }
  data.erase(0, at);
}

void send_presence() {
  presence_due.reset();
  const std::string frame =
      unmasked_text_frame(R"({"type":"presence","controlConnected":true,"clients":)" +
                          std::to_string(subscribers.size()) + "}");
  for (const auto& [fd, peer] : peers)
    if (peer->said_hello) send_best_effort(fd, frame);
}

// Milliseconds epoll may wait before the presence frame is due (-1: none is).
int wait_ms() {
  if (!presence_due) return -1;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(*presence_due -
                                                                 std::chrono::steady_clock::now());
  return static_cast<int>(std::max<std::int64_t>(left.count(), 0));
}

void on_readable(Peer& peer, char* chunk) {
  for (;;) {
    const ssize_t n = recv(peer.fd, chunk, kReadChunkBytes, MSG_DONTWAIT);
    if (n == 0 || (n < 0 && errno != EAGAIN)) return close_peer(peer.fd);
    if (n < 0) return;
    peer.pending.append(chunk, static_cast<std::size_t>(n));
    if (!peer.upgraded) {
      const auto end = peer.pending.find("\r\n\r\n");
      if (end == std::string::npos) continue;
      peer.pending.erase(0, end + 4);
      peer.upgraded = true;
      send_best_effort(peer.fd, kUpgradeAnswer);
    }
    on_frames(peer);
    if (static_cast<std::size_t>(n) < kReadChunkBytes) return;
  }
}

}  // namespace

int main() {
  std::signal(SIGPIPE, SIG_IGN);
  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
  const int one = 1;
  setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener, 4096) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    std::perror("floor relay");
    return 1;
  }
  std::printf("floor relay listening on port %d\n", ntohs(address.sin_port));
  std::fflush(stdout);

  const int epoll_fd = epoll_create1(0);
  epoll_event event{};
  event.events = EPOLLIN;
  event.data.fd = listener;
  epoll_ctl(epoll_fd, EPOLL_CTL_ADD, listener, &event);
  std::vector<char> chunk(kReadChunkBytes);
  epoll_event events[kMaxEvents];
  for (;;) {
    const int n = epoll_wait(epoll_fd, events, kMaxEvents, wait_ms());
    if (presence_due && std::chrono::steady_clock::now() >= *presence_due) send_presence();
    for (int i = 0; i < n; ++i) {
      const int fd = events[i].data.fd;
      if (fd == listener) {
        for (int client; (client = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK)) >= 0;) {
          setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
          epoll_event added{};
          added.events = EPOLLIN;
          added.data.fd = client;
          epoll_ctl(epoll_fd, EPOLL_CTL_ADD, client, &added);
          auto peer = std::make_unique<Peer>();
          peer->fd = client;
          peers.emplace(client, std::move(peer));
        }
        continue;
      }
      const auto found = peers.find(fd);
      if (found != peers.end()) on_readable(*found->second, chunk.data());
    }
  }
}
