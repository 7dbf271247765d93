/*
 * Answers a request for a file with not modified, range not satisfiable, headers alone, or all or
 * one slice of its bytes. file_response settles the status and headers from the file's size and
 * modification time, then opens the file and moves it into the response. The body's writer reads
 * it from there chunk by chunk while the response is sent, so a large file is never held in memory
 * whole.
 */
#include "http/file_response.hpp"

#include "http/byte_range.hpp"
#include "http/content_types.hpp"

#include <chrono>
#include <cstdio>
#include <string>
#include <system_error>

namespace tavelune::http {

namespace fs = std::filesystem;

namespace {
// Bytes read from the file per write to the socket.
constexpr std::size_t kFileChunkBytes = 64 * 1024;

// Built without reading the content: size 4096 and a tick count of 255 give "1000-ff", with the
// quotes as part of the tag.
std::string etag_for(std::uint64_t size, fs::file_time_type mtime) {
  const auto ticks = mtime.time_since_epoch().count();
  char text[64];
  std::snprintf(text, sizeof text, "\"%llx-%llx\"", static_cast<unsigned long long>(size),
                static_cast<unsigned long long>(ticks));
  return text;
}

bool etag_matches(std::string_view if_none_match, std::string_view etag) {
  if (if_none_match.empty()) return false;
  if (if_none_match == "*") return true;
  // A list of tags, possibly weak ("W/..."); weak comparison is what If-None-Match uses.
  std::size_t start = 0;
  while (start < if_none_match.size()) {
    std::size_t end = if_none_match.find(',', start);
    if (end == std::string_view::npos) end = if_none_match.size();
    auto tag = if_none_match.substr(start, end - start);
    while (!tag.empty() && tag.front() == ' ') tag.remove_prefix(1);
    while (!tag.empty() && tag.back() == ' ') tag.remove_suffix(1);
    // etag_for writes no W/ prefix, so dropping it from the request's tag makes the two
    // comparable.
    if (tag.substr(0, 2) == "W/") tag.remove_prefix(2);
    if (tag == etag) return true;
    start = end + 1;
  }
  return false;
}
}  // namespace

void FileSliceBody::writer::init(beast::error_code& ec) {
  chunk_ = std::make_unique<char[]>(kFileChunkBytes);
  // Reads after this follow one another, so a single seek to the start of the slice is enough.
  body_.file.seek(body_.offset, ec);
}

boost::optional<std::pair<FileSliceBody::writer::const_buffers_type, bool>>
FileSliceBody::writer::get(beast::error_code& ec) {
  const std::uint64_t left = body_.length - sent_;
  if (left == 0) {
    ec = {};
    return boost::none;
  }
  const std::size_t want =
      left < kFileChunkBytes ? static_cast<std::size_t>(left) : kFileChunkBytes;
  const std::size_t got = body_.file.read(chunk_.get(), want, ec);
  if (ec) return boost::none;
  // The headers have already promised the length, so running out early has to be an error and not
  // a normal end.
  if (got == 0) {
    ec = bhttp::error::short_read;  // the file shrank under us
    return boost::none;
  }
  sent_ += got;
  // The flag tells the serializer whether more follows: a length of 150000 goes out as 65536,
  // 65536 and 18928 bytes, the last with false. The buffer is chunk_ itself, which the next call
  // overwrites.
  return {{const_buffers_type{chunk_.get(), got}, sent_ < body_.length}};
}

bhttp::message_generator file_response(const bhttp::request_header<>& request, const Reply& reply,
                                       const fs::path& file, const FileAnswerOptions& options) {
  std::error_code fs_ec;
  const std::uint64_t size = fs::file_size(file, fs_ec);
  const auto mtime = fs::last_write_time(file, fs_ec);
  if (fs_ec) return text_response(reply, bhttp::status::not_found, "Not found\n");

  const std::string etag = etag_for(size, mtime);
  const std::string_view content_type = content_type_for(file);

  auto headers_for = [&](auto& res) {
    res.set(bhttp::field::content_type, content_type);
    res.set(bhttp::field::etag, etag);
    res.set(bhttp::field::cache_control, options.cache_control);
    if (options.allow_ranges) res.set(bhttp::field::accept_ranges, "bytes");
    finish(res, reply);
  };

  // Tested before the range, so a client whose copy is current gets 304 even when it asked for a
  // part.
  if (etag_matches(request[bhttp::field::if_none_match], etag)) {
    bhttp::response<bhttp::empty_body> res{bhttp::status::not_modified, reply.version};
    headers_for(res);
    return res;
  }

  // Stays whole when ranges are not allowed or not asked for.
  ByteRange range;
  if (options.allow_ranges && request.count(bhttp::field::range))
    range = parse_byte_range(request[bhttp::field::range], size);
  if (range.kind == ByteRange::Kind::unsatisfiable) {
    bhttp::response<bhttp::empty_body> res{bhttp::status::range_not_satisfiable, reply.version};
    headers_for(res);
    res.set(bhttp::field::content_range, "bytes */" + std::to_string(size));
    res.content_length(0);
    return res;
  }
  const bool partial = range.kind == ByteRange::Kind::part;
  const std::uint64_t offset = partial ? range.first : 0;
  // last is inclusive, hence the + 1: 800 to 999 is 200 bytes.
  const std::uint64_t length = partial ? range.last - range.first + 1 : size;
  const auto status = partial ? bhttp::status::partial_content : bhttp::status::ok;
  const auto content_headers = [&](auto& res) {
    headers_for(res);
    if (partial)
      res.set(bhttp::field::content_range, "bytes " + std::to_string(range.first) + "-" +
                                               std::to_string(range.last) + "/" +
                                               std::to_string(size));
    res.content_length(length);
  };

  // A HEAD request gets the status and length that a GET would, without the file being opened.
  if (reply.head) {
    bhttp::response<bhttp::empty_body> res{status, reply.version};
    content_headers(res);
    return res;
  }

  beast::error_code ec;
  FileSliceBody::value_type body;
  body.file.open(file.c_str(), beast::file_mode::scan, ec);
  if (ec) return text_response(reply, bhttp::status::not_found, "Not found\n");
  body.offset = offset;
  body.length = length;
  bhttp::response<FileSliceBody> res{std::piecewise_construct, std::make_tuple(std::move(body)),
                                     std::make_tuple(status, reply.version)};
  content_headers(res);
  return res;
}

}  // namespace tavelune::http
