// The HTTP control requests of external tools (Stream Deck, Companion, scripts), each turned into
// the Command of the same meaning. Pure: a path and a body in, a Command or a refusal out.
#pragma once

#include "relay/live_rules.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace tavelune::api {

// The refusal of a body holding a number too large for a double (logged where it is answered).
inline constexpr std::string_view kNumberOutOfRange = "a number in the body is out of range";

struct ControlRequest {
  enum class Verdict { command, bad_request, not_a_control_path };
  Verdict verdict = Verdict::not_a_control_path;
  live::Command command;
  std::string error;  // for bad_request
};

// `path` is the request path without its query, e.g. "/api/slide/goto/3". The number in
// "/api/slide/goto/<n>" counts from 1 (the first slide is 1), as the remote shows positions.
// An empty body counts as {}.
ControlRequest parse_control_request(std::string_view path, std::string_view body);

}  // namespace tavelune::api
