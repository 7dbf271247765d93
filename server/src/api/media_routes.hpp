// The media routes' answers, shared by the local relay and the cloud's rooms: an upload once its
// file is complete (stored, or refused for what it holds), and the deletion of a stored medium.
#pragma once

#include "http/responses.hpp"
#include "media/media_store.hpp"
#include "relay/room.hpp"

#include <boost/beast/http.hpp>

#include <string>
#include <string_view>

namespace tavelune::api {

namespace bhttp = boost::beast::http;

inline constexpr std::string_view kMediaPath = "/api/media";

// "/api/media" itself, or one medium under it.
bool is_media_path(std::string_view path);

// 200 {"url"} once stored; 415 (its bytes are of another type), 422 (cut short, or a picture
// over the pixel limit, with its size) or 500/507 (it could not be written) otherwise. Each
// refusal carries a "reason" the control room words for the operator.
bhttp::message_generator media_committed(const http::Reply& reply,
                                         const media::Committed& committed, const std::string& url);

// Whether a kept state (its JSON text) shows the medium `name` on some screen: such a file is
// not deleted, or the outputs would lose their picture.
bool shown_in(const std::optional<std::string>& state, std::string_view name);

// The local relay's /api/media routes other than the upload: DELETE /api/media/<name> (204; 404
// for no such file; 409 while the kept state shows it). `media` is null without a data folder.
bhttp::message_generator handle_media(const bhttp::request_header<>& request, std::string_view path,
                                      const http::Reply& reply, const media::MediaStore* media,
                                      relay::Room& room);

}  // namespace tavelune::api
