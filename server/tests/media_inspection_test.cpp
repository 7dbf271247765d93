// The content check of uploads: each accepted type's own bytes pass, every other type's bytes are
// refused, and so are files cut short and pictures too large to show.
#include "media/media_inspection.hpp"
#include "support/media_samples.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace tavelune::media {
namespace {

using testing::gif;
using testing::iso_video;
using testing::jpeg;
using testing::media_sample;
using testing::png;
using testing::webm;
using testing::webp;

// Serves the bytes from memory the way a file reader would: up to `size` bytes from `offset`,
// fewer near the end and none past it. The test of `offset` comes first because `substr` throws
// for an offset beyond the end.
Inspection inspect(MediaFamily declared, const std::string& bytes) {
  return inspect_media(declared, bytes.size(), [&](std::uint64_t offset, std::size_t size) {
    return offset >= bytes.size() ? std::string() : bytes.substr(offset, size);
  });
}

TEST(MediaInspection, EachTypeAcceptsItsOwnBytesAndNoOtherTypes) {
  for (const auto& declared : kAcceptedMediaTypes) {
    for (const auto& sent : kAcceptedMediaTypes) {
      const auto result = inspect(declared.family, media_sample(sent.content_type, 4096));
      // MP4 and QuickTime are one container.
      const auto expected =
          declared.family == sent.family ? MediaFault::none : MediaFault::other_type;
      EXPECT_EQ(result.fault, expected)
          << sent.content_type << " sent as " << declared.content_type;
    }
  }
}

TEST(MediaInspection, BytesOfNoMediaTypeAreRefused) {
  // The fourth case is the PNG signature with one letter changed, X for G, and zeros after it, so
  // it is long enough to be judged by its bytes and not by its length.
  const std::string cases[] = {
      "",
      "not a picture",  // the 12-byte "fake.jpg" of a text file, and more
      "<svg xmlns='http://www.w3.org/2000/svg'/>",
      std::string("\x89PNX\r\n\x1a\n", 8) + std::string(40, '\0'),
      "RIFF\x10\0\0\0WAVEfmt ",  // RIFF, but audio
  };
  for (const auto& declared : kAcceptedMediaTypes)
    for (const auto& bytes : cases)
      EXPECT_EQ(inspect(declared.family, bytes).fault, MediaFault::other_type)
          << declared.content_type << ": " << bytes;
}

TEST(MediaInspection, FilesCutShortAreRefused) {
  const auto cut = [](const std::string& bytes, std::size_t keep) { return bytes.substr(0, keep); };
  const std::string whole_png = png(640, 360, 2000);
  const std::string whole_mp4 = iso_video("isom", 2000);
  // Each case keeps enough of its start to be recognised, so the fault is `truncated` and not
  // `other_type`. The 20 bytes of the second PNG hold the signature (8), the chunk's length and
  // type (8) and the width (4), but not the height. The GIF ends after the first of the four bytes
  // of its size.
  const struct {
    MediaFamily family;
    std::string bytes;
    const char* note;
  } cases[] = {
      {MediaFamily::png, cut(whole_png, 1000), "no IEND at the end"},
      {MediaFamily::png, cut(whole_png, 20), "within the IHDR"},
      {MediaFamily::jpeg, cut(jpeg(640, 360), 24), "before the frame header is whole"},
      {MediaFamily::gif, "GIF89a\x80", "before its size"},
      {MediaFamily::webp, cut(webp(640, 360, 2000), 1000), "shorter than its RIFF size"},
      {MediaFamily::iso_video, cut(whole_mp4, 1000), "within its last box"},
      {MediaFamily::iso_video, whole_mp4.substr(0, 20), "ftyp alone, no moov"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(inspect(c.family, c.bytes).fault, MediaFault::truncated) << c.note;
  // Bytes after the IEND chunk (some tools pad files) are no truncation.
  EXPECT_EQ(inspect(MediaFamily::png, whole_png + std::string(100, '\0')).fault, MediaFault::none);
}

TEST(MediaInspection, PicturesOverTheLimitAreRefusedWithTheirSize) {
  // 7680x4320 is 33,177,600 pixels and passes; one more row makes 33,185,280 and is refused, which
  // pins the limit to within a row.
  const struct {
    MediaFamily family;
    std::string bytes;
    std::uint32_t width, height;
    bool too_large;
  } cases[] = {
      {MediaFamily::png, png(8000, 8000), 8000, 8000, true},   // 64 megapixels
      {MediaFamily::png, png(7680, 4320), 7680, 4320, false},  // 8K, the largest allowed
      {MediaFamily::png, png(7680, 4321), 7680, 4321, true},
      {MediaFamily::jpeg, jpeg(9000, 6000), 9000, 6000, true},
      {MediaFamily::jpeg, jpeg(1920, 1080), 1920, 1080, false},
      {MediaFamily::webp, webp(16383, 16383), 16383, 16383, true},
      {MediaFamily::webp, webp(3840, 2160), 3840, 2160, false},
      {MediaFamily::gif, gif(65535, 1000), 65535, 1000, true},
      {MediaFamily::gif, gif(800, 600), 800, 600, false},
  };
  for (const auto& c : cases) {
    const auto result = inspect(c.family, c.bytes);
    EXPECT_EQ(result.fault, c.too_large ? MediaFault::too_many_pixels : MediaFault::none)
        << c.width << "x" << c.height;
    // The size is expected with a refusal as well, not just for pictures that pass.
    EXPECT_EQ(result.width, c.width);
    EXPECT_EQ(result.height, c.height);
  }
}

TEST(MediaInspection, AJpegFrameHeaderIsFoundPastLargeMetadata) {
  // A photo's EXIF and ICC segments come before the frame header.
  const std::string full = jpeg(8000, 6000);
  // An APP1 segment of nearly the greatest length: the marker, then the big-endian length 0xfffe,
  // which counts its own two bytes and so leaves 0xfffe - 2 of content. With the marker each
  // segment takes 65,536 bytes.
  std::string exif("\xff\xe1", 2);
  exif += static_cast<char>(0xff);
  exif += static_cast<char>(0xfe);
  exif += std::string(0xfffe - 2, 'e');
  // Both segments go in right after the two-byte start marker, so the frame header lies more than
  // 128 KiB into the file. It is found only by stepping from segment to segment by their lengths.
  const std::string with_exif = full.substr(0, 2) + exif + exif + full.substr(2);
  const auto result = inspect(MediaFamily::jpeg, with_exif);
  EXPECT_EQ(result.fault, MediaFault::too_many_pixels);
  EXPECT_EQ(result.width, 8000u);
}

TEST(MediaInspection, WebpSimpleAndLosslessHeadersGiveTheirSize) {
  // "VP8 " (lossy) and "VP8L" (lossless) carry the size in their own bit layouts.
  const auto riff = [](const std::string& chunk) {
    std::string file =
        "RIFF" + testing::le32_bytes(static_cast<std::uint32_t>(4 + chunk.size())) + "WEBP" + chunk;
    return file;
  };
  // Ten bytes of frame data: a three-byte tag, the start code 9d 01 2a, then width and height as
  // 16-bit little-endian numbers. The zeros need their explicit length, or the string would end at
  // the first of them.
  const std::string lossy =
      riff("VP8 " + testing::le32_bytes(10) + std::string("\0\0\0", 3) +
           std::string("\x9d\x01\x2a", 3) + testing::le16_bytes(1920) + testing::le16_bytes(1080));
  const auto l = inspect(MediaFamily::webp, lossy);
  EXPECT_EQ(l.fault, MediaFault::none);
  EXPECT_EQ(l.width, 1920u);
  EXPECT_EQ(l.height, 1080u);
  // Lossless files store each side less one in 14 bits: 1919 in bits 0 to 13 and 1079 in bits 14
  // to 27. A reader that forgets to add the one reports 1919x1079.
  const std::uint32_t bits = (1920 - 1) | (1080 - 1) << 14;
  const std::string lossless = riff("VP8L" + testing::le32_bytes(5) + "\x2f" +
                                    testing::le32_bytes(bits) + std::string(8, '\0'));
  const auto ll = inspect(MediaFamily::webp, lossless);
  EXPECT_EQ(ll.fault, MediaFault::none);
  EXPECT_EQ(ll.width, 1920u);
  EXPECT_EQ(ll.height, 1080u);
}

}  // namespace
}  // namespace tavelune::media
