/*
 * Turns the text of one message into a typed frame through a row of gates: JSON within a depth
 * limit, finite numbers, an object with a string `type`, then the fields that type needs. Fields
 * it does not look for are ignored. States, commands and items are moved out of the parsed value,
 * not copied.
 */
#include "relay/envelope.hpp"

#include "common/finite_numbers.hpp"

namespace tavelune::relay {

namespace {
// Deep enough for any LiveState (item > slides > slide > text > lines), shallow enough to stop
// a hostile frame from recursing.
constexpr std::size_t kMaxJsonDepth = 64;
}  // namespace

std::optional<Role> role_from(std::string_view name) {
  if (name == "control") return Role::control;
  if (name == "output") return Role::output;
  if (name == "remote") return Role::remote;
  if (name == "view") return Role::view;
  return std::nullopt;
}

std::optional<InboundFrame> parse_inbound(std::string_view text, InboundRefusal* why) {
  // Set first, so that the early returns below report malformed without saying so; only the number
  // check replaces it. It stays set on success too, so it means something only when nothing was
  // returned.
  if (why) *why = InboundRefusal::malformed;
  boost::system::error_code ec;
  json::parse_options options;
  options.max_depth = kMaxJsonDepth;
  json::value parsed = json::parse(text, ec, {}, options);
  if (ec) return std::nullopt;
  // Comes before `type` is read, so such a number refuses a frame of whatever kind.
  if (!common::numbers_finite(parsed)) {
    if (why) *why = InboundRefusal::non_finite_number;
    return std::nullopt;
  }
  auto* fields = parsed.if_object();
  if (!fields) return std::nullopt;
  const auto* type = fields->if_contains("type");
  if (!type || !type->is_string()) return std::nullopt;
  const std::string_view kind = type->get_string();

  if (kind == "hello") {
    const auto* role_value = fields->if_contains("role");
    if (!role_value || !role_value->is_string()) return std::nullopt;
    const auto role = role_from(role_value->get_string());
    if (!role) return std::nullopt;
    HelloFrame hello{*role, std::nullopt};
    // A key that is not a string counts as no key; the hello itself still passes.
    if (const auto* key = fields->if_contains("key"); key && key->is_string())
      hello.key = std::string(key->get_string());
    return hello;
  }
  if (kind == "state") {
    auto* state = fields->if_contains("state");
    if (!state || !state->is_object()) return std::nullopt;
    return StateFrame{std::move(state->as_object())};
  }
  if (kind == "command") {
    auto* command = fields->if_contains("command");
    if (!command || !command->is_object()) return std::nullopt;
    return CommandFrame{std::move(*command)};
  }
  if (kind == "takeOver") return TakeOverFrame{};
  if (kind == "commandAnswer") {
    const auto* id = fields->if_contains("answerId");
    const auto* ok = fields->if_contains("ok");
    if (!id || !id->is_number() || !ok || !ok->is_bool()) return std::nullopt;
    boost::system::error_code number_ec;
    // The conversion must be exact: 7 and 7.0 give 7, while -1 and 7.5 set the error and refuse
    // the frame.
    const auto answer_id = id->to_number<std::uint64_t>(number_ec);
    if (number_ec) return std::nullopt;
    CommandAnswerFrame answer{answer_id, ok->get_bool(), {}};
    // An `error` of another type leaves the text empty, and the answer still counts.
    if (const auto* error = fields->if_contains("error"); error && error->is_string())
      answer.error = std::string(error->get_string());
    return answer;
  }
  if (kind == "liveItem") {
    auto* item = fields->if_contains("item");
    if (!item || !item->is_object()) return std::nullopt;
    return LiveItemFrame{std::move(item->as_object())};
  }
  return std::nullopt;
}

}  // namespace tavelune::relay
