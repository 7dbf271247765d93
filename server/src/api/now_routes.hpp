// GET /api/now (the record of what is on air) and /api/now.txt (its lines), for other software.
// Public on the local relay; in the cloud, a room's /api/r/<id>/now with its view key.
#pragma once

#include "feed/now_feed.hpp"
#include "http/responses.hpp"

#include <boost/beast/http.hpp>

#include <string_view>

namespace tavelune::api {

namespace bhttp = boost::beast::http;

inline constexpr std::string_view kNowPath = "/api/now";
inline constexpr std::string_view kNowTextPath = "/api/now.txt";
inline constexpr std::string_view kNowEventsPath = "/api/now/events";

bool is_now_path(std::string_view path);

// `path` is one of the three above (a room's routes are answered under their local names); the
// event stream itself is served by the HTTP session, which hands the socket to the feed: here it
// only answers what is not a GET.
bhttp::message_generator handle_now(bhttp::verb method, std::string_view path,
                                    const http::Reply& reply, feed::NowFeed& feed);

}  // namespace tavelune::api
