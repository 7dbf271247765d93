// Frames the relay builds itself. Each is built once and shared by every recipient.
#pragma once

#include "relay/ws_codec.hpp"

#include <boost/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tavelune::relay {

// A frame's payload laid out once behind its WebSocket header, so that a fan-out hands every
// recipient's write one piece of memory rather than a header and a payload apart.
class Frame {
 public:
  explicit Frame(std::string_view payload, ws::Opcode opcode = ws::Opcode::text);

  std::string_view payload() const { return std::string_view(wire_).substr(header_bytes_); }
  std::string_view wire() const { return wire_; }
  ws::Opcode opcode() const { return opcode_; }

 private:
  std::string wire_;
  std::uint8_t header_bytes_ = 0;
  ws::Opcode opcode_;
};

using FramePtr = std::shared_ptr<const Frame>;

FramePtr make_frame(std::string_view payload, ws::Opcode opcode = ws::Opcode::text);

struct Figures {
  bool control_connected = false;
  int clients = 0;
  friend bool operator==(const Figures&, const Figures&) = default;
};

// `state_json` is the kept state's JSON text, or null before any state exists. `active` is given
// to control rooms only: whether their states are the ones that reach the screens.
FramePtr welcome_frame(const Figures& figures, const std::string* state_json,
                       std::optional<bool> active = std::nullopt);
FramePtr presence_frame(const Figures& figures, std::optional<bool> active = std::nullopt);
FramePtr state_frame(const std::string& state_json);
// With `answer_id`, the control room is asked to answer with a "commandAnswer" of that id.
FramePtr command_frame(const boost::json::object& command,
                       std::optional<std::uint64_t> answer_id = std::nullopt);

}  // namespace tavelune::relay
