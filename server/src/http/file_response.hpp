// Answers for a file on disk: content type, ETag / If-None-Match, HEAD, and single byte ranges
// (206) so that videos seek in every browser. The body is streamed from the file in slices.
#pragma once

#include "http/responses.hpp"

#include <boost/beast/http.hpp>

#include <filesystem>
#include <string_view>

namespace tavelune::http {

namespace beast = boost::beast;
namespace bhttp = boost::beast::http;

// A slice of an open file as a message body, read in chunks as the socket drains.
struct FileSliceBody {
  struct value_type {
    beast::file file;
    std::uint64_t offset = 0;
    std::uint64_t length = 0;
  };

  static std::uint64_t size(const value_type& body) { return body.length; }

  class writer {
   public:
    using const_buffers_type = boost::asio::const_buffer;

    template <bool isRequest, class Fields>
    writer(bhttp::header<isRequest, Fields>&, value_type& body) : body_(body) {}

    void init(beast::error_code& ec);
    boost::optional<std::pair<const_buffers_type, bool>> get(beast::error_code& ec);

   private:
    value_type& body_;
    std::uint64_t sent_ = 0;
    std::unique_ptr<char[]> chunk_;
  };
};

struct FileAnswerOptions {
  std::string_view cache_control;
  bool allow_ranges = false;
};

// `request` is read for its If-None-Match and Range headers.
bhttp::message_generator file_response(const bhttp::request_header<>& request, const Reply& reply,
                                       const std::filesystem::path& file,
                                       const FileAnswerOptions& options);

}  // namespace tavelune::http
