// How a request's body is delimited must be beyond doubt before it is read: a request whose
// framing two servers could read differently (a proxy in front, then us) is how one request
// smuggles another. What RFC 9112 asks a server to refuse, decided from the head alone.
#pragma once

#include <boost/beast/http.hpp>

#include <optional>
#include <string>

namespace tavelune::http {

namespace bhttp = boost::beast::http;

struct FramingFault {
  bhttp::status status;  // 400, or 501 for a transfer coding we do not implement
  std::string message;
};

std::optional<FramingFault> framing_fault(const bhttp::request_header<>& request);

}  // namespace tavelune::http
