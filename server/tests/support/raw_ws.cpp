#include "support/raw_ws.hpp"

#include <boost/beast/core/string.hpp>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tavelune::testing {

namespace {
constexpr unsigned char kMask[4] = {0x12, 0x34, 0x56, 0x78};

std::string length_field(std::uint64_t n) {
  std::string out;
  if (n < 126) {
    out += static_cast<char>(0x80 | n);
  } else if (n < 65536) {
    out += static_cast<char>(0x80 | 126);
    out += static_cast<char>(n >> 8);
    out += static_cast<char>(n & 0xFF);
  } else {
    out += static_cast<char>(0x80 | 127);
    for (int i = 7; i >= 0; --i) out += static_cast<char>((n >> (8 * i)) & 0xFF);
  }
  out.append(reinterpret_cast<const char*>(kMask), 4);
  return out;
}
}  // namespace

RawSocket::RawSocket(unsigned short port) {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0) throw std::runtime_error("socket");
  timeval tv{10, 0};
  setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    throw std::runtime_error("connect");
}

RawSocket::~RawSocket() {
  if (fd_ >= 0) ::close(fd_);
}

bool RawSocket::send(const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) {
      reset_ = reset_ || errno == ECONNRESET || errno == EPIPE;
      return false;
    }
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

AnswerWhileSending answer_while_sending(unsigned short port, const std::string& head,
                                        std::uint64_t body_bytes) {
  constexpr std::size_t kBlockBytes = 1024 * 1024;
  RawSocket socket(port);
  const std::string block(kBlockBytes, 'b');
  bool open = socket.send(head);
  for (std::uint64_t sent = 0; open && sent < body_bytes; sent += kBlockBytes)
    open = socket.send(block.substr(0, std::min<std::uint64_t>(kBlockBytes, body_bytes - sent)));
  socket.closed_by_server(std::chrono::seconds{5});
  AnswerWhileSending answer;
  answer.reset = socket.was_reset();
  const auto& in = socket.input();
  if (in.starts_with("HTTP/1.1 ") && in.size() >= 12)
    answer.status = static_cast<unsigned>(std::stoul(in.substr(9, 3)));
  return answer;
}

bool RawSocket::read_more(std::chrono::milliseconds timeout) {
  if (eof_) return false;
  pollfd p{fd_, POLLIN, 0};
  if (::poll(&p, 1, static_cast<int>(timeout.count())) <= 0) return true;
  char chunk[16384];
  const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
  if (n <= 0) {
    reset_ = reset_ || (n < 0 && errno == ECONNRESET);
    eof_ = true;
    return false;
  }
  in_.append(chunk, static_cast<std::size_t>(n));
  return true;
}

bool RawSocket::closed_by_server(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!eof_) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    read_more(left);
  }
  return true;
}

RawWs::RawWs(unsigned short port, const std::vector<std::pair<std::string, std::string>>& headers,
             const std::string& after, const std::string& target)
    : socket_(port) {
  std::string request = "GET " + target + " HTTP/1.1\r\n";
  const bool own_host = std::any_of(headers.begin(), headers.end(), [](const auto& header) {
    return boost::beast::iequals(header.first, "host");
  });
  if (!own_host) request += "Host: 127.0.0.1:" + std::to_string(port) + "\r\n";
  request +=
      "Upgrade: websocket\r\nConnection: Upgrade\r\n"
      "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n";
  for (const auto& [name, value] : headers) request += name + ": " + value + "\r\n";
  request += "\r\n";
  socket_.send(request + after);
}

unsigned RawWs::upgrade_status(std::chrono::milliseconds timeout) {
  auto& in = socket_.input();
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (in.find("\r\n\r\n") == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (!socket_.read_more(std::max(left, std::chrono::milliseconds{0})) || left.count() <= 0)
      break;
  }
  const auto end = in.find("\r\n\r\n");
  if (end == std::string::npos || !in.starts_with("HTTP/1.1 ")) return 0;
  const unsigned status = static_cast<unsigned>(std::stoul(in.substr(9, 3)));
  in.erase(0, end + 4);
  head_read_ = true;
  return status;
}

std::optional<int> RawWs::close_code(std::chrono::milliseconds timeout) {
  if (!head_read_ && upgrade_status(timeout) != 101) return std::nullopt;
  auto& in = socket_.input();
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  bool exhausted = false;
  for (;;) {
    // Walk the complete frames received so far.
    std::size_t at = 0;
    while (in.size() - at >= 2) {
      const auto opcode = static_cast<unsigned char>(in[at]) & 0x0F;
      std::uint64_t length = static_cast<unsigned char>(in[at + 1]) & 0x7F;
      std::size_t header = 2;
      if (length == 126 || length == 127) {
        const std::size_t bytes = length == 126 ? 2 : 8;
        if (in.size() - at < 2 + bytes) break;
        length = 0;
        for (std::size_t i = 0; i < bytes; ++i)
          length = (length << 8) | static_cast<unsigned char>(in[at + 2 + i]);
        header += bytes;
      }
      if (in.size() - at < header + length) break;
      if (opcode == 0x8) {
        if (length < 2) return 0;
        return (static_cast<unsigned char>(in[at + header]) << 8) |
               static_cast<unsigned char>(in[at + header + 1]);
      }
      at += header + static_cast<std::size_t>(length);
    }
    in.erase(0, at);
    if (exhausted) return std::nullopt;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // One more look even when the time is up: what has already arrived still counts.
    exhausted = left.count() <= 0;
    if (!socket_.read_more(std::max(left, std::chrono::milliseconds{0}))) exhausted = true;
  }
}

std::string RawWs::frame(std::uint8_t opcode, const std::string& payload, bool fin) {
  std::string out;
  out += static_cast<char>((fin ? 0x80 : 0) | opcode);
  out += length_field(payload.size());
  for (std::size_t i = 0; i < payload.size(); ++i)
    out += static_cast<char>(payload[i] ^ kMask[i % 4]);
  return out;
}

std::string RawWs::frame_head(std::uint64_t length) {
  return std::string(1, static_cast<char>(0x81)) + length_field(length);
}

std::string RawWs::hello(const std::string& role) {
  return frame(0x1, R"({"type":"hello","role":")" + role + R"("})");
}

}  // namespace tavelune::testing
