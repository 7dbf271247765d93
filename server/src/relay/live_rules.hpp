// The effects the relay applies to a kept LiveState by itself when no control room is connected,
// and the command vocabulary they are chosen from. No sockets here: every room of every mode
// reuses these rules on its own kept state.
#pragma once

#include <boost/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavelune::live {

namespace json = boost::json;

// The control room cuts the stage message to this many characters (code points); so do we.
inline constexpr std::size_t kStageMessageMaxChars = 280;
// The longest speaker's countdown the control room sets, in ms (a whole service, 4 h).
inline constexpr std::int64_t kSpeakerLengthMaxMs = 4 * 60 * 60'000;

enum class CommandType {
  next,
  prev,
  go_to,
  clear,
  blackout,
  logo,
  dual_look,
  stage_message,
  timer,
  speaker_length,
  bible
};
enum class TimerAction { start, stop, reset };

// A Command record after validation at the boundary; only the fields of its type are meaningful.
struct Command {
  CommandType type = CommandType::next;
  std::optional<bool> on;                   // blackout, logo, dualLook: absent (or null) toggles
  std::int64_t index = 0;                   // goto, zero-based
  std::string message;                      // stageMessage
  TimerAction action = TimerAction::start;  // timer
  std::int64_t minutes = 0;                 // speakerLength: 0 or less turns it off
  std::string reference;                    // bible
  std::optional<std::string> version;       // bible
};

// A clean Command from an untrusted JSON value, or nothing when its type is unknown or a field
// has the wrong type (a non-integer index, a non-text message, a non-boolean on ...).
std::optional<Command> parse_command(const json::value& value);

// The Command as a JSON record in the wire vocabulary (what a control room receives).
json::object to_json(const Command& command);

std::string_view command_type_name(CommandType type);
std::optional<TimerAction> timer_action_from(std::string_view name);
std::string_view timer_action_name(TimerAction action);

// Whether the relay applies this command itself when no control room is connected.
bool applies_without_control(CommandType type);

// A whole default LiveState stamped `now_ms`: what the relay starts from when a simple command
// arrives before any control room has published anything.
json::object default_live_state(std::int64_t now_ms);

// The stage's speakerLengthMs for a length in whole minutes (capped), nothing when it turns the
// countdown off.
std::optional<std::int64_t> speaker_length_ms(std::int64_t minutes);

// The stage timer after `action` at `now_ms`; a timer that is missing or malformed counts as
// stopped at zero. Unchanged timers come back equal to their input.
json::object apply_timer_action(const json::value& timer, TimerAction action, std::int64_t now_ms);

// Applies one of the relay's own commands to `state` and stamps it with an `updatedAt` never below
// the previous one. Returns false (state untouched) for the commands the relay leaves alone.
bool apply_without_control(json::object& state, const Command& command, std::int64_t now_ms);

// The first `max_chars` code points of UTF-8 `text`.
std::string first_chars(std::string_view text, std::size_t max_chars);

}  // namespace tavelune::live
