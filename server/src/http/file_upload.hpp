// A request body written to a temporary file as it arrives (media, library snapshots), then
// handed over whole once complete, or removed when the request breaks off. The HTTP session
// streams it; whoever decided where it goes (the local relay, a cloud room) says what to do.
#pragma once

#include "http/responses.hpp"

#include <boost/beast/http.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>

namespace tavelune::http {

struct FileUpload {
  std::filesystem::path temp_path;
  std::uint64_t max_bytes = 0;
  // Called once the body is complete and its file closed, with the bytes it holds; answers the
  // request.
  std::function<boost::beast::http::message_generator(const Reply&, std::uint64_t bytes)> finish;
  std::function<void()> abandon;
};

}  // namespace tavelune::http
