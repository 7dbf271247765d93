// The web client's entry document as the cloud serves it: the same file with the cloud mode
// marker, which the page reads before any of its scripts run.
#pragma once

#include <string>
#include <string_view>

namespace tavelune::cloud {

inline constexpr std::string_view kCloudModeMarker =
    R"(<meta name="tavelunelive-mode" content="cloud" />)";

// `html` with the marker as the first element of its head (or at the very start when the document
// has no <head> tag). A document that already carries the marker is returned as it is.
std::string with_cloud_marker(std::string_view html);

}  // namespace tavelune::cloud
