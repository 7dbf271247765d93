// The WebSocket frame reader on arbitrary client bytes, cut into reads as a socket would, along the
// path of a page: small messages until a text message is a hello, the full size after it.
#include "relay/envelope.hpp"
#include "relay/frame_limits.hpp"
#include "relay/ws_codec.hpp"

#include <cstdint>
#include <cstring>
#include <string>
#include <variant>

using tavelune::relay::ws::FrameReader;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // The first byte picks the read size, as uneven as a network makes it.
  const std::size_t step = 1 + data[0] % 64;
  ++data;
  --size;
  FrameReader reader(tavelune::relay::kMaxPreHelloFrameBytes);
  bool admitted = false;
  std::string carry;
  for (std::size_t at = 0; at < size; at += step) {
    carry.append(reinterpret_cast<const char*>(data) + at, std::min(step, size - at));
    std::size_t used = 0;
    for (;;) {
      std::size_t consumed = 0;
      const auto event = reader.next(carry.data() + used, carry.size() - used, consumed);
      if (used + consumed > carry.size()) __builtin_trap();
      if (event == FrameReader::Event::need_more) break;
      used += consumed;
      const auto payload = reader.payload();
      if (event == FrameReader::Event::error) return 0;
      if (event == FrameReader::Event::message) {
        const std::size_t limit =
            admitted ? tavelune::relay::kMaxFrameBytes : tavelune::relay::kMaxPreHelloFrameBytes;
        if (payload.size() > limit) __builtin_trap();
        if (reader.opcode() == tavelune::relay::ws::Opcode::text) {
          if (!tavelune::relay::ws::is_valid_utf8(payload)) __builtin_trap();
          const auto frame = tavelune::relay::parse_inbound(payload);
          if (!admitted && frame && std::holds_alternative<tavelune::relay::HelloFrame>(*frame)) {
            admitted = true;
            reader.set_max_message_bytes(tavelune::relay::kMaxFrameBytes);
          }
        }
      }
      if (event == FrameReader::Event::close) {
        const auto reply = tavelune::relay::ws::answer_close(payload);
        if (reply.has_code &&
            (reply.code < 1000 || reply.code == 1005 || reply.code == 1006 || reply.code == 1015))
          __builtin_trap();
      }
    }
    carry.erase(0, used);
    // What a session keeps between reads stays within the limit in force, before hello too.
    if (carry.size() > reader.max_frame_bytes()) __builtin_trap();
  }
  return 0;
}
