// What an uploaded file really is, read from its own bytes before it is stored: a file named
// .jpg that holds text, a PNG cut short in transit or a 64-megapixel photo would otherwise reach
// the screens as a broken picture or an output frozen while it decodes.
#pragma once

#include "media/media_types.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace tavelune::media {

// Larger pictures are refused: decoding one stalls an output for hundreds of milliseconds
// (64 megapixels: about 400 ms on a projector PC). 8K UHD still passes.
inline constexpr std::uint64_t kMaxImagePixels = 7680ull * 4320;

enum class MediaFault {
  none,
  other_type,       // its bytes are not of the type it was sent as (or of no accepted type)
  truncated,        // the file ends before its own structure says it does
  too_many_pixels,  // a picture over kMaxImagePixels
};

struct Inspection {
  MediaFault fault = MediaFault::none;
  std::uint32_t width = 0;  // of a picture whose header gives it
  std::uint32_t height = 0;
};

// Up to `size` bytes of the file at `offset` (fewer at its end).
using ReadAt = std::function<std::string(std::uint64_t offset, std::size_t size)>;

Inspection inspect_media(MediaFamily declared, std::uint64_t file_size, const ReadAt& read);
Inspection inspect_media_file(MediaFamily declared, const std::filesystem::path& file);

}  // namespace tavelune::media
