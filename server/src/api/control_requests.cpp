#include "api/control_requests.hpp"

#include "common/finite_numbers.hpp"

#include <boost/json.hpp>

#include <charconv>

namespace tavelune::api {

namespace json = boost::json;
using live::Command;
using live::CommandType;

namespace {

ControlRequest refuse(std::string message) {
  ControlRequest out;
  out.verdict = ControlRequest::Verdict::bad_request;
  out.error = std::move(message);
  return out;
}

ControlRequest accept(Command command) {
  ControlRequest out;
  out.verdict = ControlRequest::Verdict::command;
  out.command = std::move(command);
  return out;
}

bool blank(std::string_view text) {
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// Validates the record made of `type` plus the body's fields through the same check as a
// "command" frame, so both doors accept exactly the same commands.
ControlRequest from_body(std::string_view type, const json::object& body,
                         std::string_view field_error) {
  json::object record = body;
  record["type"] = type;
  auto command = live::parse_command(record);
  if (!command) return refuse(std::string(field_error));
  return accept(std::move(*command));
}

}  // namespace

ControlRequest parse_control_request(std::string_view path, std::string_view body_text) {
  json::object body;
  auto parse_body = [&]() -> std::optional<ControlRequest> {
    if (blank(body_text)) return std::nullopt;
    boost::system::error_code ec;
    auto parsed = json::parse(body_text, ec);
    if (ec || !parsed.is_object()) return refuse("the body must be a JSON object");
    if (!common::numbers_finite(parsed)) return refuse(std::string(kNumberOutOfRange));
    body = std::move(parsed.as_object());
    return std::nullopt;
  };

  constexpr std::string_view kGoto = "/api/slide/goto/";
  constexpr std::string_view kTimer = "/api/timer/";

  struct Simple {
    std::string_view path;
    std::string_view type;
    std::string_view field_error;
  };
  static constexpr Simple kSimple[] = {
      {"/api/slide/next", "next", ""},
      {"/api/slide/prev", "prev", ""},
      {"/api/clear", "clear", ""},
      {"/api/blackout", "blackout", "\"on\" must be true, false or absent"},
      {"/api/logo", "logo", "\"on\" must be true, false or absent"},
      {"/api/dual-look", "dualLook", "\"on\" must be true, false or absent"},
      {"/api/bible/show", "bible",
       "\"reference\" must be a text and \"version\", when given, a text"},
      {"/api/stage/message", "stageMessage", "\"message\" must be a text"},
      {"/api/stage/speaker", "speakerLength", "\"minutes\" must be a whole number"},
  };
  for (const auto& entry : kSimple) {
    if (path != entry.path) continue;
    if (auto refused = parse_body()) return *refused;
    if (entry.type == "bible") {
      const auto* reference = body.if_contains("reference");
      if (reference && reference->is_string() && blank(reference->get_string()))
        return refuse("\"reference\" must not be empty");
    }
    return from_body(entry.type, body, entry.field_error);
  }

  if (path.starts_with(kGoto)) {
    const auto digits = path.substr(kGoto.size());
    std::int64_t n = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    if (digits.empty() || ec != std::errc{} || end != digits.data() + digits.size() || n < 1)
      return refuse("the slide number must be a whole number from 1");
    if (auto refused = parse_body()) return *refused;
    Command command;
    command.type = CommandType::go_to;
    command.index = n - 1;
    return accept(command);
  }
  if (path.starts_with(kTimer)) {
    const auto action = live::timer_action_from(path.substr(kTimer.size()));
    if (!action) return refuse("the timer action must be start, stop or reset");
    if (auto refused = parse_body()) return *refused;
    Command command;
    command.type = CommandType::timer;
    command.action = *action;
    return accept(command);
  }
  return {};
}

}  // namespace tavelune::api
