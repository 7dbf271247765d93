/*
 * Reads remote commands from JSON, writes them back, and applies to the kept state those that need
 * no control room. parse_command() checks only the shape of a command; message length and speaker
 * minutes are limited when it is applied. The state may hold values of unexpected types, so its
 * readers fall back to a default instead of failing, and time sums saturate. The current time is
 * passed in as `now_ms`; no clock is read here.
 */
#include "relay/live_rules.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

namespace tavelune::live {

namespace {

struct NamedCommand {
  std::string_view name;
  CommandType type;
};

// Read in both directions, by command_type_from() and command_type_name(): a type missing here
// cannot be parsed and would be written as "next". Keep the array's size equal to its entries,
// since a spare slot would match an empty name.
constexpr std::array<NamedCommand, 11> kCommandNames{{
    {"next", CommandType::next},
    {"prev", CommandType::prev},
    {"goto", CommandType::go_to},
    {"clear", CommandType::clear},
    {"blackout", CommandType::blackout},
    {"logo", CommandType::logo},
    {"dualLook", CommandType::dual_look},
    {"stageMessage", CommandType::stage_message},
    {"timer", CommandType::timer},
    {"speakerLength", CommandType::speaker_length},
    {"bible", CommandType::bible},
}};

std::optional<CommandType> command_type_from(std::string_view name) {
  for (const auto& entry : kCommandNames)
    if (entry.name == name) return entry.type;
  return std::nullopt;
}

// `on` may be absent or null (toggle) or a boolean; anything else makes the command invalid.
bool read_optional_on(const json::object& fields, std::optional<bool>& on) {
  const auto* value = fields.if_contains("on");
  if (!value || value->is_null()) return true;
  if (!value->is_bool()) return false;
  on = value->get_bool();
  return true;
}

// A JSON number that holds a whole value, as JavaScript's Number.isInteger sees it.
std::optional<std::int64_t> whole_number(const json::value& value) {
  if (value.is_int64()) return value.get_int64();
  if (value.is_uint64() && value.get_uint64() <= static_cast<std::uint64_t>(INT64_MAX))
    return static_cast<std::int64_t>(value.get_uint64());
  if (value.is_double()) {
    const double d = value.get_double();
    // Just below 2^63 (about 9.22e18), so the cast cannot overflow; NaN fails both comparisons.
    // 3.0 gives 3, while 3.5 is cast to 3, no longer equals itself and is refused.
    constexpr double kLimit = 9.2e18;
    if (d >= -kLimit && d <= kLimit && static_cast<double>(static_cast<std::int64_t>(d)) == d)
      return static_cast<std::int64_t>(d);
  }
  return std::nullopt;
}

// Any JSON number as a whole number of ms, saturated at the ends of the 64-bit range (a kept state
// comes from a page and may hold any number at all); `fallback` for anything else.
std::int64_t number_or(const json::value* value, std::int64_t fallback) {
  if (!value) return fallback;
  if (value->is_int64()) return value->get_int64();
  if (value->is_uint64()) {
    const auto u = value->get_uint64();
    return u > static_cast<std::uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<std::int64_t>(u);
  }
  if (!value->is_double()) return fallback;
  const double d = value->get_double();
  if (std::isnan(d)) return fallback;
  // 2^63 is exactly representable; every double below it converts without overflow.
  constexpr double kTwoTo63 = 9223372036854775808.0;
  if (d >= kTwoTo63) return INT64_MAX;
  if (d <= -kTwoTo63) return INT64_MIN;
  // NaN and both ends are dealt with by now, so the cast is defined. It cuts toward zero: 1500.9
  // gives 1500.
  return static_cast<std::int64_t>(d);
}

// A sum overflows only when both operands have the same sign, so the sign of `b` alone tells which
// end was passed.
std::int64_t saturating_add(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? INT64_MAX : INT64_MIN;
}

// Here the sign works the other way: taking away a negative `b` can only overflow upward, a
// positive one only downward.
std::int64_t saturating_sub(std::int64_t a, std::int64_t b) {
  std::int64_t difference = 0;
  if (!__builtin_sub_overflow(a, b, &difference)) return difference;
  return b < 0 ? INT64_MAX : INT64_MIN;
}

// Whether `value` is a number not below `ms`, compared exactly whatever its JSON type.
bool number_at_least(const json::value* value, std::int64_t ms) {
  if (!value) return false;
  if (value->is_int64()) return value->get_int64() >= ms;
  // A negative `ms` is settled first: cast to unsigned it would become a huge number and the
  // comparison would come out false.
  if (value->is_uint64()) return ms < 0 || value->get_uint64() >= static_cast<std::uint64_t>(ms);
  if (value->is_double()) return value->get_double() >= static_cast<double>(ms);
  return false;
}

json::object stopped_timer() {
  return json::object{{"running", false}, {"startedAt", nullptr}, {"elapsedMs", 0}};
}

// Gives the member as an object, creating it when absent and replacing whatever else was there,
// null included. The reference points into `parent`, so add no member to `parent` while using it:
// growing may move its contents.
json::object& object_field(json::object& parent, std::string_view key) {
  auto& slot = parent[key];
  if (!slot.is_object()) slot = json::object{};
  return slot.as_object();
}

// Without `on` the flag is flipped; a missing or non-boolean flag counts as off, so it turns true.
// The old value is read out before state[key], which may insert the key and leave `current`
// dangling.
void toggle_or_set(json::object& state, std::string_view key, std::optional<bool> on) {
  const auto* current = state.if_contains(key);
  const bool was = current && current->is_bool() && current->get_bool();
  state[key] = on.value_or(!was);
}

}  // namespace

std::string_view command_type_name(CommandType type) {
  for (const auto& entry : kCommandNames)
    if (entry.type == type) return entry.name;
  return "next";
}

std::optional<TimerAction> timer_action_from(std::string_view name) {
  if (name == "start") return TimerAction::start;
  if (name == "stop") return TimerAction::stop;
  if (name == "reset") return TimerAction::reset;
  return std::nullopt;
}

std::string_view timer_action_name(TimerAction action) {
  switch (action) {
    case TimerAction::start:
      return "start";
    case TimerAction::stop:
      return "stop";
    case TimerAction::reset:
      return "reset";
  }
  return "start";
}

// One missing or wrongly typed field refuses the whole command. Fields belonging to other types
// are not looked at, so the matching members of Command keep their defaults.
std::optional<Command> parse_command(const json::value& value) {
  const auto* fields = value.if_object();
  if (!fields) return std::nullopt;
  const auto* type_value = fields->if_contains("type");
  if (!type_value || !type_value->is_string()) return std::nullopt;
  const auto type = command_type_from(type_value->get_string());
  if (!type) return std::nullopt;

  Command command;
  command.type = *type;
  switch (*type) {
    case CommandType::next:
    case CommandType::prev:
    case CommandType::clear:
      return command;
    case CommandType::go_to: {
      const auto* index = fields->if_contains("index");
      if (!index) return std::nullopt;
      const auto whole = whole_number(*index);
      if (!whole) return std::nullopt;
      // Any whole number passes, negative or past the last slide: the item's slides are not known
      // here.
      command.index = *whole;
      return command;
    }
    case CommandType::blackout:
    case CommandType::logo:
    case CommandType::dual_look:
      if (!read_optional_on(*fields, command.on)) return std::nullopt;
      return command;
    case CommandType::stage_message: {
      const auto* message = fields->if_contains("message");
      if (!message || !message->is_string()) return std::nullopt;
      command.message = std::string(message->get_string());
      return command;
    }
    case CommandType::timer: {
      const auto* action = fields->if_contains("action");
      if (!action || !action->is_string()) return std::nullopt;
      const auto parsed = timer_action_from(action->get_string());
      if (!parsed) return std::nullopt;
      command.action = *parsed;
      return command;
    }
    case CommandType::speaker_length: {
      const auto* minutes = fields->if_contains("minutes");
      if (!minutes) return std::nullopt;
      const auto whole = whole_number(*minutes);
      if (!whole) return std::nullopt;
      // Zero and negative counts pass on purpose of their meaning: speaker_length_ms() turns them
      // into no length at all.
      command.minutes = *whole;
      return command;
    }
    case CommandType::bible: {
      const auto* reference = fields->if_contains("reference");
      if (!reference || !reference->is_string()) return std::nullopt;
      command.reference = std::string(reference->get_string());
      // A null version is the same as none, but one of another type refuses the command rather
      // than being dropped.
      if (const auto* version = fields->if_contains("version"); version && !version->is_null()) {
        if (!version->is_string()) return std::nullopt;
        command.version = std::string(version->get_string());
      }
      return command;
    }
  }
  return std::nullopt;
}

// Writes just the fields parse_command() reads for that type, so the result parses back to the
// same command. An empty `on` is left out, which keeps a toggle a toggle.
json::object to_json(const Command& command) {
  json::object out{{"type", command_type_name(command.type)}};
  switch (command.type) {
    case CommandType::go_to:
      out["index"] = command.index;
      break;
    case CommandType::blackout:
    case CommandType::logo:
    case CommandType::dual_look:
      if (command.on) out["on"] = *command.on;
      break;
    case CommandType::stage_message:
      out["message"] = command.message;
      break;
    case CommandType::timer:
      out["action"] = timer_action_name(command.action);
      break;
    case CommandType::speaker_length:
      out["minutes"] = command.minutes;
      break;
    case CommandType::bible:
      out["reference"] = command.reference;
      if (command.version) out["version"] = *command.version;
      break;
    default:
      break;
  }
  return out;
}

// Must list the same types as the cases of apply_without_control(), which returns false for the
// others.
bool applies_without_control(CommandType type) {
  switch (type) {
    case CommandType::clear:
    case CommandType::blackout:
    case CommandType::logo:
    case CommandType::stage_message:
    case CommandType::timer:
    case CommandType::speaker_length:
      return true;
    default:
      return false;
  }
}

// The state before any page has sent one. A null program goes with index -1, the same pair that
// `clear` restores, and the timer has the shape a reset gives.
json::object default_live_state(std::int64_t now_ms) {
  return json::object{
      {"program", nullptr},
      {"next", nullptr},
      {"programAt", 0},
      {"blackout", false},
      {"logo", false},
      {"dualLook", true},
      {"transition", "fade"},
      {"background", json::object{{"type", "preset"}, {"id", "aurora"}}},
      {"item", nullptr},
      {"index", -1},
      {"stage", json::object{{"message", ""}, {"timer", stopped_timer()}}},
      {"brand", json::object{{"name", "TaveluneLive"}, {"tagline", "Bienvenue"}}},
      {"updatedAt", now_ms},
  };
}

// Nothing for zero or less, which the caller takes as "remove the length"; otherwise ms, held at
// the maximum. 5 minutes give 300,000 as long as the maximum is higher.
std::optional<std::int64_t> speaker_length_ms(std::int64_t minutes) {
  if (minutes <= 0) return std::nullopt;
  // Compared before multiplying, so a huge count cannot overflow.
  if (minutes >= kSpeakerLengthMaxMs / 60'000) return kSpeakerLengthMaxMs;
  return minutes * 60'000;
}

// elapsedMs holds the runs already finished and startedAt the beginning of the current one, so a
// running timer needs no updates. Started at 1,000 and stopped at 6,000 it holds 5,000; started
// again at 9,000 and stopped at 11,000 it holds 7,000. The result is a new value; `timer` is not
// changed.
json::object apply_timer_action(const json::value& timer, TimerAction action, std::int64_t now_ms) {
  // Handled before the old timer is read, so a reset also repairs one that is not an object.
  if (action == TimerAction::reset) return stopped_timer();
  const auto* fields = timer.if_object();
  json::object current = fields ? *fields : stopped_timer();
  const auto* running_value = current.if_contains("running");
  const bool running = running_value && running_value->is_bool() && running_value->get_bool();
  const auto* elapsed_value = current.if_contains("elapsedMs");
  if (action == TimerAction::start) {
    // A second start must not touch startedAt: moving it to now would lose the time run so far.
    if (running) return current;
    // Carried over in its own JSON type, without rounding; anything but a number restarts from 0.
    const json::value elapsed =
        elapsed_value && elapsed_value->is_number() ? *elapsed_value : json::value(0);
    return json::object{{"running", true}, {"startedAt", now_ms}, {"elapsedMs", elapsed}};
  }
  const auto* started = current.if_contains("startedAt");
  // A repeated stop ends here, so the same run is not added twice.
  if (!running || !started || started->is_null()) return current;
  const std::int64_t elapsed = number_or(elapsed_value, 0);
  // A startedAt that is not a number counts as now, so the current run adds 0 and the earlier ones
  // are kept.
  const std::int64_t started_at = number_or(started, now_ms);
  return json::object{{"running", false},
                      {"startedAt", nullptr},
                      {"elapsedMs", saturating_add(elapsed, saturating_sub(now_ms, started_at))}};
}

// Changes `state` in place. A type it does not handle returns false before anything is touched,
// updatedAt included; a handled one is stamped at the end even when it changed no value.
bool apply_without_control(json::object& state, const Command& command, std::int64_t now_ms) {
  switch (command.type) {
    case CommandType::clear:
      // The live item stays, so remotes keep listing its slides.
      state["program"] = nullptr;
      state["next"] = nullptr;
      state["blackout"] = false;
      state["logo"] = false;
      state["index"] = -1;
      break;
    case CommandType::blackout:
      toggle_or_set(state, "blackout", command.on);
      break;
    case CommandType::logo:
      toggle_or_set(state, "logo", command.on);
      break;
    case CommandType::stage_message: {
      auto& stage = object_field(state, "stage");
      stage["message"] = first_chars(command.message, kStageMessageMaxChars);
      // object_field() may just have created the stage, so each stage command fills in the members
      // it does not set itself; pages then find both a message and a timer.
      if (!stage.contains("timer")) stage["timer"] = stopped_timer();
      break;
    }
    case CommandType::timer: {
      auto& stage = object_field(state, "stage");
      // A missing timer is passed as null, which apply_timer_action() treats as a stopped one at
      // 0.
      const json::value previous = stage.contains("timer") ? stage["timer"] : json::value{};
      stage["timer"] = apply_timer_action(previous, command.action, now_ms);
      if (!stage.contains("message")) stage["message"] = "";
      break;
    }
    case CommandType::speaker_length: {
      auto& stage = object_field(state, "stage");
      // Without a length the member is erased, not set to 0, so its absence is what says that none
      // is set.
      if (const auto length = speaker_length_ms(command.minutes))
        stage["speakerLengthMs"] = *length;
      else
        stage.erase("speakerLengthMs");
      if (!stage.contains("message")) stage["message"] = "";
      if (!stage.contains("timer")) stage["timer"] = stopped_timer();
      break;
    }
    default:
      return false;
  }
  // Pages keep a state only if its updatedAt is not below the one they show: a previous value
  // ahead of our clock stays exactly as it was, whatever its size.
  if (!number_at_least(state.if_contains("updatedAt"), now_ms)) state["updatedAt"] = now_ms;
  return true;
}

// Counts UTF-8 code points, not bytes, so the cut falls between characters: "été" limited to 2
// gives "ét", three bytes. An accent sent as a separate combining mark counts as a character of
// its own. Malformed bytes cannot stall the loop, since each round moves on by at least one.
std::string first_chars(std::string_view text, std::size_t max_chars) {
  std::size_t count = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    // Tested only while text remains, so a text of exactly `max_chars` characters comes back
    // whole; a limit of 0 gives an empty string.
    if (count == max_chars) return std::string(text.substr(0, i));
    // Skip the continuation bytes of one UTF-8 sequence.
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    ++count;
  }
  return std::string(text);
}

}  // namespace tavelune::live
