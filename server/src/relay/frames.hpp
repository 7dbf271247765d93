// Frames the relay builds itself. Each is built once and shared by every recipient.
#pragma once

#include <boost/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace tavelune::relay {

using FramePtr = std::shared_ptr<const std::string>;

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
