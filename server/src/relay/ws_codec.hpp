// The WebSocket wire format (RFC 6455) as the server side speaks it: the opening handshake's
// accept key, a reader for client frames (masked, possibly fragmented) and the header of the
// unmasked frames we send. Pure: bytes in, events out, no sockets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavelune::relay::ws {

enum class Opcode : std::uint8_t {
  continuation = 0x0,
  text = 0x1,
  binary = 0x2,
  close = 0x8,
  ping = 0x9,
  pong = 0xA,
};

// Close codes we send.
inline constexpr std::uint16_t kCloseNormal = 1000;
inline constexpr std::uint16_t kCloseProtocolError = 1002;
inline constexpr std::uint16_t kCloseInvalidText = 1007;  // a text message that is not UTF-8
inline constexpr std::uint16_t kClosePolicy = 1008;
inline constexpr std::uint16_t kCloseTooBig = 1009;

// Whether `text` is well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF).
bool is_valid_utf8(std::string_view text);

// How to answer a peer's close frame: with no code when it gave none, with its own code when that
// is one a peer may send, with 1002 for a 1-byte payload or a code that no endpoint may put on the
// wire (below 1000, 1004 to 1006, 1015, unassigned ranges), with 1007 when the reason is not UTF-8.
struct CloseReply {
  bool has_code = false;
  std::uint16_t code = 0;
};
CloseReply answer_close(std::string_view payload);

// Sec-WebSocket-Accept for a client's Sec-WebSocket-Key; nothing when the key is not the base64
// text of 16 bytes.
std::optional<std::string> accept_key(std::string_view client_key);

// The header of an unmasked, final frame of `payload_size` bytes; returns its length (2, 4 or 10).
inline constexpr std::size_t kMaxHeaderBytes = 10;
std::size_t write_header(Opcode opcode, std::uint64_t payload_size, unsigned char* out);

// Reads client frames from consecutive chunks of bytes. Unmasks in place.
class FrameReader {
 public:
  enum class Event {
    message,  // a complete text or binary message: opcode(), payload()
    ping,     // payload() is the ping's data
    pong,
    close,      // the peer's close frame: payload() holds its code and reason
    fragment,   // part of a fragmented message was taken in; nothing to act on yet
    need_more,  // the rest of `data` is an incomplete frame; keep it and call again with more
    error,      // protocol violation or size limit: close with error_code() and stop reading
  };

  explicit FrameReader(std::size_t max_message_bytes) : max_message_bytes_(max_message_bytes) {}

  // Parses one event from `data` (mutable: unmasking is done in place); sets `consumed` to the
  // bytes used. Call again on the remainder until need_more.
  Event next(char* data, std::size_t size, std::size_t& consumed);

  // A page that said hello may send larger messages than before it; takes effect from the next
  // frame (a fragmented message already begun counts its fragments against the new limit).
  void set_max_message_bytes(std::size_t bytes) { max_message_bytes_ = bytes; }

  Opcode opcode() const { return opcode_; }
  std::string_view payload() const { return payload_; }
  std::uint16_t error_code() const { return error_code_; }
  // Bytes a caller may keep at most while waiting for the rest of a frame.
  std::size_t max_frame_bytes() const { return max_message_bytes_ + kMaxHeaderBytes + 4; }
  // Whether a fragmented message has begun and not ended yet.
  bool in_message() const { return in_fragmented_; }
  // Memory the reader holds for the message being assembled.
  std::size_t held_bytes() const { return fragments_.empty() ? 0 : fragments_.capacity(); }

 private:
  Event fail(std::uint16_t code) {
    error_code_ = code;
    return Event::error;
  }

  std::size_t max_message_bytes_;
  Opcode opcode_ = Opcode::text;
  std::string_view payload_;
  std::string fragments_;  // a fragmented message being assembled
  bool in_fragmented_ = false;
  Opcode fragmented_opcode_ = Opcode::text;
  std::uint16_t error_code_ = 0;
};

}  // namespace tavelune::relay::ws
