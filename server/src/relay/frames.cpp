/*
 * Builds outgoing messages by joining JSON text, so a state already serialized is sent on without
 * another pass. The builders end in make_frame(), whose result is immutable and shared. State text
 * goes in unchecked and must already be valid JSON.
 */
#include "relay/frames.hpp"

namespace tavelune::relay {

Frame::Frame(std::string_view payload, ws::Opcode opcode) : opcode_(opcode) {
  unsigned char header[ws::kMaxHeaderBytes];
  // The header's length depends on the payload's, so it is kept for payload() to cut at: 100 bytes
  // of text take a 2-byte header, 102 on the wire.
  header_bytes_ = static_cast<std::uint8_t>(ws::write_header(opcode, payload.size(), header));
  wire_.reserve(header_bytes_ + payload.size());
  wire_.append(reinterpret_cast<const char*>(header), header_bytes_);
  wire_.append(payload);
}

FramePtr make_frame(std::string_view payload, ws::Opcode opcode) {
  return std::make_shared<const Frame>(payload, opcode);
}

namespace {
// Members without braces or an outer comma, for the callers to wrap:
// `"controlConnected":true,"clients":3`. An empty `active` is left out, not written as false.
std::string figures_fields(const Figures& figures, std::optional<bool> active) {
  std::string text = std::string(R"("controlConnected":)") +
                     (figures.control_connected ? "true" : "false") + R"(,"clients":)" +
                     std::to_string(figures.clients);
  if (active) text += *active ? R"(,"active":true)" : R"(,"active":false)";
  return text;
}
}  // namespace

FramePtr welcome_frame(const Figures& figures, const std::string* state_json,
                       std::optional<bool> active) {
  std::string text = R"({"type":"welcome",)" + figures_fields(figures, active) + R"(,"state":)";
  text += state_json ? *state_json : std::string("null");
  text += '}';
  return make_frame(text);
}

FramePtr presence_frame(const Figures& figures, std::optional<bool> active) {
  return make_frame(R"({"type":"presence",)" + figures_fields(figures, active) + "}");
}

FramePtr state_frame(const std::string& state_json) {
  std::string text;
  // The wrapper takes 25 bytes, so 32 spare ones avoid a second allocation.
  text.reserve(state_json.size() + 32);
  text += R"({"type":"state","state":)";
  text += state_json;
  text += '}';
  return make_frame(text);
}

FramePtr command_frame(const boost::json::object& command, std::optional<std::uint64_t> answer_id) {
  std::string text = R"({"type":"command","command":)" + boost::json::serialize(command);
  if (answer_id) text += R"(,"answerId":)" + std::to_string(*answer_id);
  text += '}';
  return make_frame(text);
}

}  // namespace tavelune::relay
