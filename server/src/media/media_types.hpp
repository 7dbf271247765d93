// The media types the relay stores: one table from which the content-type check, the stored
// names' extensions, the content check and the accepted-types text are all derived.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tavelune::media {

// What a file's first bytes can be checked against. MP4 and QuickTime share one container (and
// phones label one as the other), so either type accepts either.
enum class MediaFamily { png, jpeg, webp, gif, iso_video, webm };

struct MediaType {
  std::string_view content_type;
  std::string_view extension;  // of stored files
  MediaFamily family;
};

inline constexpr std::array<MediaType, 7> kAcceptedMediaTypes{{
    {"image/png", ".png", MediaFamily::png},
    {"image/jpeg", ".jpg", MediaFamily::jpeg},
    {"image/webp", ".webp", MediaFamily::webp},
    {"image/gif", ".gif", MediaFamily::gif},
    {"video/mp4", ".mp4", MediaFamily::iso_video},
    {"video/webm", ".webm", MediaFamily::webm},
    {"video/quicktime", ".mov", MediaFamily::iso_video},
}};

// The entry for a request's content type (parameters such as ";codecs=..." and case ignored), or
// nullptr for a type that is not accepted.
const MediaType* media_type_for(std::string_view content_type);
// The entry whose stored files end in `extension` (".png"), or nullptr.
const MediaType* media_type_for_extension(std::string_view extension);

// "accepted types: image/png, image/jpeg, ...": what a 415 for an unknown type says.
std::string accepted_types_text();

}  // namespace tavelune::media
