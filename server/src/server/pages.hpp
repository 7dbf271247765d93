// The files a browser loads: the web client's pages and assets (any page address falls back to
// the entry document), the cloud's entry document with its marker, and stored media.
#pragma once

#include "http/responses.hpp"
#include "server/server_context.hpp"

#include <boost/beast/http.hpp>

#include <string_view>

namespace tavelune::server {

namespace bhttp = boost::beast::http;

// `path` is the request path without its query.
bhttp::message_generator answer_file(const bhttp::request_header<>& request, std::string_view path,
                                     const http::Reply& reply, const ServerContext& context);
// "/media/<name>", or in the cloud "/media/<room id>/<name>".
bhttp::message_generator answer_media(const bhttp::request_header<>& request, std::string_view path,
                                      const http::Reply& reply, const ServerContext& context);

}  // namespace tavelune::server
