// The /ws message envelope as the relay reads it: one JSON object per text frame, told by `type`.
#pragma once

#include <boost/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace tavelune::relay {

namespace json = boost::json;

enum class Role { control, output, remote, view };

std::optional<Role> role_from(std::string_view name);

struct HelloFrame {
  Role role;
  std::optional<std::string> key;  // cloud mode only
};
struct StateFrame {
  json::object state;
};
struct CommandFrame {
  json::value command;  // forwarded as is; validated only where the relay acts on it
};
// A standby control room asks to become the one whose states reach the screens.
struct TakeOverFrame {};
// The on-air control room's live item in full, so another control room can carry on from the
// slide on air even when the item is not in its own library.
struct LiveItemFrame {
  json::object item;
};

// The control room's answer to a command the relay asked it to answer (a passage it may not
// find, for the HTTP control request that waits for it).
struct CommandAnswerFrame {
  std::uint64_t answer_id = 0;
  bool ok = false;
  std::string error;
};

using InboundFrame = std::variant<HelloFrame, StateFrame, CommandFrame, TakeOverFrame,
                                  LiveItemFrame, CommandAnswerFrame>;

// Why parse_inbound() gave nothing: the frame is not what the protocol allows, or it holds a
// number that does not fit a finite double (dropped too, but worth telling apart in the log).
enum class InboundRefusal { malformed, non_finite_number };

// Nothing for frames that are not JSON, not objects, of an unknown type, with wrong field types or
// with a number out of a double's range; `why` (when given) says which.
std::optional<InboundFrame> parse_inbound(std::string_view text, InboundRefusal* why = nullptr);

}  // namespace tavelune::relay
