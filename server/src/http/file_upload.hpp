// A request body written to a temporary file as it arrives (media, library snapshots), then
// handed over whole once complete, or removed when the request breaks off. The HTTP session
// streams it; whoever decided where it goes (the local relay, a cloud room) says what to do.
#pragma once

#include "http/responses.hpp"

#include <boost/beast/http.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace tavelune::http {

struct FileUpload {
  std::filesystem::path temp_path;
  std::uint64_t max_bytes = 0;
  // What a body that runs past max_bytes is answered: a file too large, or storage left too small
  // for it (a room's quota, the service's cap).
  boost::beast::http::status past_limit_status = boost::beast::http::status::payload_too_large;
  std::string past_limit_message = "file too large";
  // Called once the body is complete and its file closed, with the bytes it holds; answers the
  // request.
  std::function<boost::beast::http::message_generator(const Reply&, std::uint64_t bytes)> finish;
  std::function<void()> abandon;
};

}  // namespace tavelune::http
