// Which web pages may drive the relay. A browser tells the page a request comes from in its Origin
// header; a page of any web site open on the church network could otherwise black out the
// projector, join as a control room or fill the disk. Requests without Origin are tools
// (Companion, Stream Deck, curl, scripts) or a page reading its own origin, which after a DNS
// rebinding is the attacker's name pointing at us: those are judged by the Host they name.
#pragma once

#include <boost/beast/http/message.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavelune::http {

// The desktop host serves its own views as "tavelune://localhost", and the native mobile wrapper
// its pages as "capacitor://localhost" on iOS (on Android they are "https://localhost", a loopback
// name). No web site can have an origin of these schemes, but any other app can register one: only
// these two origins are the apps'.
inline constexpr std::string_view kDesktopHostOrigin = "tavelune://localhost";
inline constexpr std::string_view kMobileAppOrigin = "capacitor://localhost";

struct OriginSettings {
  // Further origins allowed (--allow-origin), each as normalise_origin() gives it.
  std::vector<std::string> extra_origins;
};

// "scheme://host[:port]" in lower case without a default port (80 for http, 443 for https), or
// nothing when `text` is not an origin of that form (a path, user info, an empty host ...).
std::optional<std::string> normalise_origin(std::string_view text);

// Whether a page of `origin` may act on the relay. Allowed: the desktop host's and the mobile
// app's origins; http(s)
// origins whose host is a loopback, private-range (RFC 1918, fc00::/7) or link-local address,
// "localhost" or a name under ".localhost" or ".local"; the server's own address when the request
// names it as an IP address in `host` (its Host header); and `settings.extra_origins`. A DNS name
// that merely matches the Host header is not enough: a DNS-rebinding page shows exactly that.
bool origin_allowed(std::string_view origin, std::string_view host, const OriginSettings& settings);

// Whether a request without Origin may act or read private data, by its Host header: an IP
// address, "localhost" or a name under ".localhost" or ".local", or the host of an
// `settings.extra_origins` entry. Any other name may be one rebound onto this machine by a page.
bool host_allowed(std::string_view host, const OriginSettings& settings);

// The check for one request: an allowed Origin, or without one an allowed Host.
bool request_origin_allowed(const boost::beast::http::request_header<>& request,
                            const OriginSettings& settings);

}  // namespace tavelune::http
