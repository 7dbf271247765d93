/*
 * Inserts the cloud marker by plain text search, without parsing the HTML: a helper finds the
 * offset and the public function copies the text around it.
 */
#include "cloud/entry_document.hpp"

#include <algorithm>
#include <cctype>

namespace tavelune::cloud {

namespace {

// Position just after the opening <head ...> tag, or npos.
std::size_t after_head_tag(std::string_view html) {
  // Only the search uses this lowercase copy; lowering keeps every byte's position, so offsets
  // found here also hold in `html`.
  std::string lowered(html);
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  std::size_t at = 0;
  while ((at = lowered.find("<head", at)) != std::string::npos) {
    const std::size_t next = at + 5;
    // "<header>" is not the head.
    if (next < lowered.size() &&
        (lowered[next] == '>' || std::isspace(static_cast<unsigned char>(lowered[next])))) {
      // For `<head lang="en">` at offset 0, `next` is 5 and the result 16. An unclosed tag gives
      // npos, which puts the marker at the start.
      const auto close = lowered.find('>', next);
      return close == std::string::npos ? std::string::npos : close + 1;
    }
    at = next;
  }
  return std::string::npos;
}

}  // namespace

std::string with_cloud_marker(std::string_view html) {
  if (html.find(kCloudModeMarker) != std::string_view::npos) return std::string(html);
  const std::size_t at = after_head_tag(html);
  std::string out;
  out.reserve(html.size() + kCloudModeMarker.size());
  if (at == std::string::npos) {
    out += kCloudModeMarker;
    out += html;
    return out;
  }
  out.append(html.substr(0, at));
  out += kCloudModeMarker;
  out.append(html.substr(at));
  return out;
}

}  // namespace tavelune::cloud
