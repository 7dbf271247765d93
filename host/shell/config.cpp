/*
 * Checks a configuration and returns the text of the first problem met, going from identity
 * through development address and windows to the grants, whose own check supplies the final
 * answer.
 */
#include <set>

#include "application.hpp"
#include "bridge.hpp"
#include "url.hpp"

namespace tavelune::shell {

std::string validateConfig(const AppConfig& config) {
  if (config.identity.productName.empty()) return "the product name is empty";
  // The identifier also names the data folder, so a slash or ".." could turn it into a path
  // leading elsewhere.
  if (config.identity.identifier.empty() ||
      config.identity.identifier.find('/') != std::string::npos ||
      config.identity.identifier.find("..") != std::string::npos) {
    return "the bundle identifier \"" + config.identity.identifier +
           "\" is not a reverse-domain name";
  }
  if (!config.devUrl.empty() && !parseUrl(config.devUrl))
    return "the development address is not absolute";
  std::set<std::string> labels;
  for (const auto& w : config.windows) {
    if (!validWindowLabel(w.label)) return "window label \"" + w.label + "\" is not valid";
    // insert reports false for a label already seen.
    if (!labels.insert(w.label).second) return "two windows are labelled \"" + w.label + "\"";
    if (w.size.width <= 0 || w.size.height <= 0) return "window \"" + w.label + "\" has no size";
    // Compared only when both are set; equal limits are allowed.
    if (w.minSize && w.maxSize &&
        (w.minSize->width > w.maxSize->width || w.minSize->height > w.maxSize->height)) {
      return "window \"" + w.label + "\" has a minimum size above its maximum";
    }
  }
  return config.permissions.validate();
}

}  // namespace tavelune::shell
