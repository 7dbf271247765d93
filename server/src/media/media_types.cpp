/*
 * Looks up the fixed table of accepted types, by content type or by extension, and lists it as
 * text. The pointers handed out lead into that table, so they stay valid throughout and are not to
 * be freed.
 */
#include "media/media_types.hpp"

#include <boost/beast/core/string.hpp>

namespace tavelune::media {

const MediaType* media_type_for(std::string_view content_type) {
  // Without a ';' find() gives npos, which keeps the whole text. " image/png ;q=1" ends up as
  // "image/png".
  content_type = content_type.substr(0, content_type.find(';'));
  const auto first = content_type.find_first_not_of(' ');
  if (first == std::string_view::npos) return nullptr;
  content_type = content_type.substr(first, content_type.find_last_not_of(' ') - first + 1);
  for (const auto& type : kAcceptedMediaTypes)
    if (boost::beast::iequals(type.content_type, content_type)) return &type;
  return nullptr;
}

const MediaType* media_type_for_extension(std::string_view extension) {
  for (const auto& type : kAcceptedMediaTypes)
    if (type.extension == extension) return &type;
  return nullptr;
}

std::string accepted_types_text() {
  std::string text = "accepted types: ";
  for (const auto& type : kAcceptedMediaTypes) {
    if (&type != &kAcceptedMediaTypes.front()) text += ", ";
    text += type.content_type;
  }
  return text;
}

}  // namespace tavelune::media
