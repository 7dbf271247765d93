// A WebSocket client at the byte level, for what a client library never sends: malformed close
// payloads, invalid text, frames trickled a byte at a time, upgrades from a foreign Origin.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavelune::testing {

// A plain loopback TCP connection with bounded waits.
class RawSocket {
 public:
  explicit RawSocket(unsigned short port);
  ~RawSocket();
  RawSocket(const RawSocket&) = delete;
  RawSocket& operator=(const RawSocket&) = delete;

  // Sends bytes as they are; false once the server has closed the connection.
  bool send(const std::string& bytes);
  // Appends what arrives within `timeout` to input(); false at the end of the connection.
  bool read_more(std::chrono::milliseconds timeout);
  // Whether the server ended the connection within `timeout` (whatever it sent before).
  bool closed_by_server(std::chrono::milliseconds timeout);
  std::string& input() { return in_; }
  // Whether the connection ended with a reset rather than the server's orderly close.
  bool was_reset() const { return reset_; }

 private:
  int fd_ = -1;
  std::string in_;
  bool eof_ = false;
  bool reset_ = false;
};

// Sends `head`, then `body_bytes` of body in blocks, as a client that never looks at the answer
// until it has sent everything (or the server stopped taking bytes); then reads what came.
struct AnswerWhileSending {
  unsigned status = 0;  // 0 when no answer could be read
  bool reset = false;   // the server reset the connection (some systems drop the answer then)
};
AnswerWhileSending answer_while_sending(unsigned short port, const std::string& head,
                                        std::uint64_t body_bytes);

class RawWs {
 public:
  // Connects and sends the upgrade request for `target` with `headers` added (an Origin, a Host
  // of its own ...); bytes in `after` go in the same write, straight after the request.
  RawWs(unsigned short port, const std::vector<std::pair<std::string, std::string>>& headers = {},
        const std::string& after = {}, const std::string& target = "/ws");

  // The status of the server's answer to the upgrade (101 when accepted), or 0 when none came.
  unsigned upgrade_status(std::chrono::milliseconds timeout = std::chrono::seconds{5});
  bool send(const std::string& bytes) { return socket_.send(bytes); }

  // Reads frames until the server's close frame: its code, 0 for a close without a code, or
  // nothing when the connection ended (or the time ran out) without one.
  std::optional<int> close_code(std::chrono::milliseconds timeout = std::chrono::seconds{5});
  bool closed_by_server(std::chrono::milliseconds timeout) {
    return socket_.closed_by_server(timeout);
  }

  // A masked client frame.
  static std::string frame(std::uint8_t opcode, const std::string& payload, bool fin = true);
  // The first bytes of a masked text frame that announces `length` payload bytes.
  static std::string frame_head(std::uint64_t length);
  static std::string hello(const std::string& role);

 private:
  RawSocket socket_;
  bool head_read_ = false;
};

}  // namespace tavelune::testing
