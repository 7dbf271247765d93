#include "media/media_inspection.hpp"

#include <algorithm>
#include <array>
#include <fstream>
#include <optional>
#include <string_view>

namespace tavelune::media {

namespace {

// Enough for every signature and picture header looked at here.
constexpr std::size_t kHeadBytes = 64;
// A PNG ends with its IEND chunk; a few bytes of padding after it are tolerated.
constexpr std::size_t kPngTailBytes = 4096;
// Segments and top-level boxes walked at most (real files have a few dozen).
constexpr int kMaxJpegSegments = 1024;
constexpr int kMaxIsoBoxes = 4096;

constexpr std::string_view kPngSignature{"\x89PNG\r\n\x1a\n", 8};
constexpr std::string_view kPngEnd{"IEND\xae\x42\x60\x82", 8};
constexpr std::string_view kEbmlMagic{"\x1a\x45\xdf\xa3", 4};
// Boxes an MP4 or QuickTime file starts with (old QuickTime files have no "ftyp").
constexpr std::array<std::string_view, 7> kIsoFirstBoxes{"ftyp", "moov", "mdat", "free",
                                                         "skip", "wide", "pnot"};

std::uint32_t byte_at(std::string_view b, std::size_t i) {
  return static_cast<unsigned char>(b[i]);
}
std::uint32_t be16(std::string_view b, std::size_t i) {
  return byte_at(b, i) << 8 | byte_at(b, i + 1);
}
std::uint32_t be32(std::string_view b, std::size_t i) { return be16(b, i) << 16 | be16(b, i + 2); }
std::uint64_t be64(std::string_view b, std::size_t i) {
  return std::uint64_t{be32(b, i)} << 32 | be32(b, i + 4);
}
std::uint32_t le16(std::string_view b, std::size_t i) {
  return byte_at(b, i) | byte_at(b, i + 1) << 8;
}
std::uint32_t le24(std::string_view b, std::size_t i) {
  return le16(b, i) | byte_at(b, i + 2) << 16;
}
std::uint32_t le32(std::string_view b, std::size_t i) {
  return le24(b, i) | byte_at(b, i + 3) << 24;
}

std::optional<MediaFamily> family_of(std::string_view head) {
  if (head.starts_with(kPngSignature)) return MediaFamily::png;
  if (head.starts_with("\xff\xd8\xff")) return MediaFamily::jpeg;
  if (head.starts_with("GIF87a") || head.starts_with("GIF89a")) return MediaFamily::gif;
  if (head.size() >= 12 && head.starts_with("RIFF") && head.substr(8, 4) == "WEBP")
    return MediaFamily::webp;
  if (head.starts_with(kEbmlMagic)) return MediaFamily::webm;
  if (head.size() >= 8 && std::find(kIsoFirstBoxes.begin(), kIsoFirstBoxes.end(),
                                    head.substr(4, 4)) != kIsoFirstBoxes.end())
    return MediaFamily::iso_video;
  return std::nullopt;
}

Inspection picture(std::uint32_t width, std::uint32_t height) {
  const bool too_large = std::uint64_t{width} * height > kMaxImagePixels;
  return {too_large ? MediaFault::too_many_pixels : MediaFault::none, width, height};
}

constexpr Inspection kTruncated{MediaFault::truncated};
constexpr Inspection kOtherType{MediaFault::other_type};

Inspection inspect_png(std::string_view head, std::uint64_t size, const ReadAt& read) {
  // Signature, then the IHDR chunk: length, "IHDR", width, height.
  if (head.size() < 24) return kTruncated;
  if (head.substr(12, 4) != "IHDR") return kOtherType;
  const auto tail_bytes = static_cast<std::size_t>(std::min<std::uint64_t>(size, kPngTailBytes));
  if (read(size - tail_bytes, tail_bytes).find(kPngEnd) == std::string::npos) return kTruncated;
  return picture(be32(head, 16), be32(head, 20));
}

bool is_jpeg_frame_marker(std::uint32_t marker) {
  // SOF0-SOF15, less DHT (C4), JPG (C8) and DAC (CC), which are not frame headers.
  return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

Inspection inspect_jpeg(std::uint64_t size, const ReadAt& read) {
  // The frame header's place is only known by walking the segments before it (EXIF, ICC ...).
  std::uint64_t at = 2;
  for (int i = 0; i < kMaxJpegSegments; ++i) {
    const std::string segment = read(at, 9);
    if (segment.size() < 4) return kTruncated;
    if (byte_at(segment, 0) != 0xff) return kOtherType;
    const auto marker = byte_at(segment, 1);
    if (marker == 0xff) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8)) {  // no length
      at += 2;
      continue;
    }
    // The scan began (or the image ended) with no frame header seen: nothing to measure.
    if (marker == 0xda || marker == 0xd9) return {};
    const auto length = be16(segment, 2);
    if (length < 2) return kOtherType;
    if (is_jpeg_frame_marker(marker)) {
      if (segment.size() < 9) return kTruncated;
      return picture(be16(segment, 7), be16(segment, 5));
    }
    at += 2 + length;
    if (at >= size) return kTruncated;
  }
  return {};
}

Inspection inspect_gif(std::string_view head) {
  if (head.size() < 10) return kTruncated;
  return picture(le16(head, 6), le16(head, 8));
}

Inspection inspect_webp(std::string_view head, std::uint64_t size) {
  if (head.size() < 30) return kTruncated;
  if (std::uint64_t{le32(head, 4)} + 8 > size) return kTruncated;
  const auto chunk = head.substr(12, 4);
  if (chunk == "VP8X") return picture(le24(head, 24) + 1, le24(head, 27) + 1);
  if (chunk == "VP8L") {
    if (byte_at(head, 20) != 0x2f) return kOtherType;
    const auto bits = le32(head, 21);
    return picture((bits & 0x3fff) + 1, ((bits >> 14) & 0x3fff) + 1);
  }
  if (chunk == "VP8 ") {
    if (head.substr(23, 3) != "\x9d\x01\x2a") return kOtherType;
    return picture(le16(head, 26) & 0x3fff, le16(head, 28) & 0x3fff);
  }
  return kOtherType;
}

Inspection inspect_iso_video(std::uint64_t size, const ReadAt& read) {
  // Top-level boxes must tile the file: a copy cut short ends inside its last box, and a file
  // without "moov" has nothing a player can start from.
  std::uint64_t at = 0;
  bool movie = false;
  for (int i = 0; i < kMaxIsoBoxes && at < size; ++i) {
    const std::string box = read(at, 16);
    if (box.size() < 8) return kTruncated;
    std::uint64_t length = be32(box, 0);
    if (box.substr(4, 4) == "moov") movie = true;
    if (length == 0) return movie ? Inspection{} : kTruncated;  // runs to the end of the file
    if (length == 1) {
      if (box.size() < 16) return kTruncated;
      length = be64(box, 8);
    }
    if (length < 8) return kOtherType;
    if (length > size - at) return kTruncated;
    at += length;
  }
  return movie || at < size ? Inspection{} : kTruncated;
}

}  // namespace

Inspection inspect_media(MediaFamily declared, std::uint64_t file_size, const ReadAt& read) {
  const std::string head = read(0, kHeadBytes);
  const auto found = family_of(head);
  if (!found || *found != declared) return kOtherType;
  switch (declared) {
    case MediaFamily::png:
      return inspect_png(head, file_size, read);
    case MediaFamily::jpeg:
      return inspect_jpeg(file_size, read);
    case MediaFamily::gif:
      return inspect_gif(head);
    case MediaFamily::webp:
      return inspect_webp(head, file_size);
    case MediaFamily::iso_video:
      return inspect_iso_video(file_size, read);
    case MediaFamily::webm:
      return {};
  }
  return kOtherType;
}

Inspection inspect_media_file(MediaFamily declared, const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  if (!in || ec) return kTruncated;
  return inspect_media(declared, size, [&in](std::uint64_t offset, std::size_t count) {
    std::string bytes(count, '\0');
    in.clear();
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    return bytes;
  });
}

}  // namespace tavelune::media
