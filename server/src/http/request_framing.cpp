/*
 * Checks a request head for an ambiguous host or body length and returns the first fault found, or
 * nothing when the body may be read. framing_fault() runs host_fault() first, then looks at
 * Transfer-Encoding only if that header is present. The one coding list that passes is a single
 * "chunked". Every other combination gets a status and message for the answer.
 */
#include "http/request_framing.hpp"

#include <boost/beast/core/string.hpp>

#include <algorithm>
#include <span>
#include <string_view>
#include <vector>

namespace tavelune::http {

namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  // Cannot underflow: a non-blank character exists once the line above has passed.
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// Every Transfer-Encoding line as one list of codings, without their parameters.
std::vector<std::string_view> transfer_codings(const bhttp::request_header<>& request) {
  // The views point into the request's own header values, so they must not outlive it.
  std::vector<std::string_view> codings;
  for (auto [it, end] = request.equal_range(bhttp::field::transfer_encoding); it != end; ++it) {
    std::string_view list = it->value();
    while (true) {
      const auto comma = list.find(',');
      const auto item = list.substr(0, comma);
      // "gzip;x=1, chunked" yields "gzip" and "chunked". An empty value still yields one empty
      // item, so a present header never gives an empty list and codings.back() in framing_fault()
      // is valid.
      codings.push_back(trimmed(item.substr(0, item.find(';'))));
      if (comma == std::string_view::npos) break;
      list.remove_prefix(comma + 1);
    }
  }
  return codings;
}

std::optional<FramingFault> host_fault(const bhttp::request_header<>& request) {
  const auto hosts = request.count(bhttp::field::host);
  if (hosts > 1) return FramingFault{bhttp::status::bad_request, "more than one Host header"};
  if (hosts == 0) {
    // HTTP/1.0 did not require Host, so older requests may leave it out.
    if (request.version() >= 11)
      return FramingFault{bhttp::status::bad_request, "an HTTP/1.1 request needs a Host header"};
    return std::nullopt;
  }
  // A list (what two lines merged by a proxy look like) or anything with blanks is not a host.
  const std::string_view host = request[bhttp::field::host];
  if (host.find_first_of(" \t,/@") != std::string_view::npos)
    return FramingFault{bhttp::status::bad_request, "invalid Host header"};
  return std::nullopt;
}

}  // namespace

std::optional<FramingFault> framing_fault(const bhttp::request_header<>& request) {
  if (auto fault = host_fault(request)) return fault;
  if (request.count(bhttp::field::transfer_encoding) == 0) return std::nullopt;
  if (request.version() < 11)
    return FramingFault{bhttp::status::bad_request, "Transfer-Encoding in an HTTP/1.0 request"};
  // The two headers could give the body different ends, so neither is preferred.
  if (request.count(bhttp::field::content_length) > 0)
    return FramingFault{bhttp::status::bad_request, "both Transfer-Encoding and Content-Length"};
  const auto codings = transfer_codings(request);
  // Without chunked last, where the body ends cannot be known.
  if (!boost::beast::iequals(codings.back(), "chunked"))
    return FramingFault{bhttp::status::bad_request, "chunked must be the last transfer coding"};
  if (codings.size() == 1) return std::nullopt;
  // At least two codings remain here, so this span is not empty and before.front() below exists.
  const auto before = std::span(codings).first(codings.size() - 1);
  if (std::any_of(before.begin(), before.end(),
                  [](std::string_view c) { return boost::beast::iequals(c, "chunked"); }))
    return FramingFault{bhttp::status::bad_request, "chunked applied more than once"};
  // gzip, deflate ...: we would store the coded bytes as the file.
  return FramingFault{bhttp::status::not_implemented,
                      "transfer coding not implemented: " + std::string(before.front())};
}

}  // namespace tavelune::http
