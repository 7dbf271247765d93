// A request head as the HTTP session reads it, then what the server decides from it: the upgrade
// answer, the framing check, the origin check, the control request and the path.
#include "api/control_requests.hpp"
#include "common/path_safety.hpp"
#include "http/origin_policy.hpp"
#include "http/request_framing.hpp"
#include "relay/ws_handshake.hpp"

#include <boost/beast/http.hpp>

#include <cstdint>
#include <string>

namespace bhttp = boost::beast::http;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  bhttp::request_parser<bhttp::empty_body> parser;
  parser.header_limit(16 * 1024);
  parser.body_limit(boost::none);
  boost::beast::error_code ec;
  // Fed in two parts, as a head that straddles two reads.
  const std::size_t split = size / 2;
  std::size_t used = parser.put(boost::asio::buffer(bytes.data(), split), ec);
  if (ec == bhttp::error::need_more || (!ec && !parser.is_header_done())) {
    ec = {};
    const std::string rest = bytes.substr(used);
    used += parser.put(boost::asio::buffer(rest), ec);
  }
  if (ec || !parser.is_header_done()) return 0;

  const auto& request = parser.get();
  const std::string_view target = request.target();
  const auto path = target.substr(0, target.find_first_of("?#"));
  const tavelune::http::OriginSettings settings{{"https://regie.example.org"}};
  (void)tavelune::http::framing_fault(request);
  (void)tavelune::http::request_origin_allowed(request, settings);
  if (tavelune::relay::wants_websocket(request)) (void)tavelune::relay::answer_upgrade(request);
  if (const auto decoded = tavelune::common::decode_url_path(path))
    (void)tavelune::common::check_decoded_path(*decoded);
  (void)tavelune::api::parse_control_request(path, std::string_view(bytes).substr(used));
  return 0;
}
