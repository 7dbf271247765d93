// The JSON the relay reads from pages and tools (frames, commands, control request bodies), the
// rules it applies by itself to a kept state that may hold anything at all, and the record of
// what is on air that other software reads from it.
#include "api/control_requests.hpp"
#include "feed/now_record.hpp"
#include "relay/envelope.hpp"
#include "relay/live_rules.hpp"

#include <boost/json.hpp>

#include <cstdint>
#include <string>

namespace json = boost::json;
namespace live = tavelune::live;

namespace {
constexpr const char* kCommands[] = {
    R"({"type":"clear"})",
    R"({"type":"blackout"})",
    R"({"type":"logo","on":true})",
    R"({"type":"stageMessage","message":"Pause 🙏 é"})",
    R"({"type":"timer","action":"start"})",
    R"({"type":"timer","action":"stop"})",
    R"({"type":"timer","action":"reset"})",
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto frame = tavelune::relay::parse_inbound(text);
  (void)tavelune::api::parse_control_request("/api/stage/message", text);

  boost::system::error_code ec;
  json::parse_options options;
  options.max_depth = 64;
  json::value value = json::parse(text, ec, {}, options);
  if (ec) return 0;
  if (const auto command = live::parse_command(value)) (void)live::to_json(*command);

  // Whatever the input is, as the kept state (or inside one, where a time is expected).
  json::object state;
  if (value.is_object()) {
    state = value.as_object();
  } else {
    state = live::default_live_state(1'700'000'000'000);
    state["updatedAt"] = value;
    state["stage"] = json::object{
        {"message", ""},
        {"timer", json::object{{"running", true}, {"startedAt", value}, {"elapsedMs", value}}}};
    state["programAt"] = value;
    state["program"] = json::object{{"kind", "countdown"},
                                    {"countdownSec", value},
                                    {"text", json::object{{"lines", json::array{value}}}}};
  }
  // Every field of the record is there, whatever the state held.
  const auto record = tavelune::feed::now_record(&state);
  for (const char* field :
       {"version", "item", "slide", "next", "blackout", "logo", "timer", "countdown", "credits"})
    if (!record.contains(field)) __builtin_trap();
  (void)tavelune::feed::now_text(record);
  for (const char* command_text : kCommands) {
    const auto command = live::parse_command(json::parse(command_text));
    json::object copy = state;
    const auto* before = copy.if_contains("updatedAt");
    const json::value previous = before ? *before : json::value{};
    live::apply_without_control(copy, *command, 1'700'000'000'000);
    // The stamp never goes back.
    const auto& after = copy.at("updatedAt");
    if (previous.is_number() && after.is_number() &&
        after.to_number<double>() < previous.to_number<double>())
      __builtin_trap();
  }
  if (const auto* stage = state.if_contains("stage"); stage && stage->is_object()) {
    if (const auto* timer = stage->as_object().if_contains("timer")) {
      for (const auto action :
           {live::TimerAction::start, live::TimerAction::stop, live::TimerAction::reset})
        (void)live::apply_timer_action(*timer, action, 1'700'000'000'000);
    }
  }
  (void)frame;
  return 0;
}
