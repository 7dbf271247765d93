// The smallest files of each accepted media type whose first bytes (and, where the relay looks,
// their end) are those of the real thing, padded to an exact size: what the relay's content check
// must accept, and the pieces to build what it must refuse.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tavelune::testing {

inline std::string be32_bytes(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
          static_cast<char>(v)};
}
inline std::string le16_bytes(std::uint32_t v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8)};
}
inline std::string le24_bytes(std::uint32_t v) {
  return le16_bytes(v) + static_cast<char>(v >> 16);
}
inline std::string le32_bytes(std::uint32_t v) { return le16_bytes(v) + le16_bytes(v >> 16); }

// `head`, then filler, then `tail`, `size` bytes in all (never less than head and tail).
inline std::string padded(const std::string& head, const std::string& tail, std::size_t size) {
  const std::size_t fixed = head.size() + tail.size();
  return head + std::string(size > fixed ? size - fixed : 0, '\x5a') + tail;
}

inline const std::string kPngEnd = std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12);

inline std::string png_head(std::uint32_t width, std::uint32_t height) {
  return std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16) + be32_bytes(width) +
         be32_bytes(height) + std::string("\x08\x02\0\0\0\0\0\0\0", 9);
}
inline std::string png(std::uint32_t width, std::uint32_t height, std::size_t size = 0) {
  return padded(png_head(width, height), kPngEnd, size);
}

inline std::string jpeg(std::uint32_t width, std::uint32_t height, std::size_t size = 0) {
  const std::string app0("\xff\xd8\xff\xe0\0\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 20);
  const std::string frame = std::string("\xff\xc0\0\x11\x08", 5) +
                            std::string{static_cast<char>(height >> 8), static_cast<char>(height),
                                        static_cast<char>(width >> 8), static_cast<char>(width)} +
                            std::string("\x03\x01\x22\0\x02\x11\x01\x03\x11\x01", 10);
  const std::string scan("\xff\xda\0\x0c\x03\x01\0\x02\x11\x03\x11\0\x3f\0", 14);
  return padded(app0 + frame + scan, "\xff\xd9", size);
}

inline std::string gif(std::uint32_t width, std::uint32_t height, std::size_t size = 0) {
  return padded("GIF89a" + le16_bytes(width) + le16_bytes(height) + std::string("\xf0\0\0", 3), ";",
                size);
}

inline std::string webp(std::uint32_t width, std::uint32_t height, std::size_t size = 0) {
  const std::string extended = "VP8X" + le32_bytes(10) + std::string(4, '\0') +
                               le24_bytes(width - 1) + le24_bytes(height - 1);
  std::string file = padded("RIFF....WEBP" + extended, "", size);
  file.replace(4, 4, le32_bytes(static_cast<std::uint32_t>(file.size() - 8)));
  return file;
}

// ftyp, an empty moov, and an mdat holding the rest.
inline std::string iso_video(std::string_view brand, std::size_t size = 0) {
  const std::string head = be32_bytes(20) + "ftyp" + std::string(brand) + be32_bytes(0x200) +
                           std::string(brand) + be32_bytes(8) + "moov";
  const std::size_t data = size > head.size() + 8 ? size - head.size() : 8;
  return padded(head + be32_bytes(static_cast<std::uint32_t>(data)) + "mdat", "",
                head.size() + data);
}

inline std::string webm(std::size_t size = 0) {
  return padded(std::string("\x1a\x45\xdf\xa3\x9f\x42\x86\x81\x01\x42\x82\x84webm", 16), "", size);
}

// A file of `content_type` the relay accepts, `size` bytes long (or as small as it can be).
inline std::string media_sample(std::string_view content_type, std::size_t size = 0) {
  if (content_type == "image/png") return png(640, 360, size);
  if (content_type == "image/jpeg") return jpeg(640, 360, size);
  if (content_type == "image/webp") return webp(640, 360, size);
  if (content_type == "image/gif") return gif(640, 360, size);
  if (content_type == "video/mp4") return iso_video("isom", size);
  if (content_type == "video/quicktime") return iso_video("qt  ", size);
  if (content_type == "video/webm") return webm(size);
  throw std::invalid_argument("no sample of " + std::string(content_type));
}

}  // namespace tavelune::testing
