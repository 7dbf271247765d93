// The embedded content's URI scheme on a web context: tavelune://localhost/<path> answered from
// the asset table, registered as secure and CORS-enabled so that pages get a secure context.
#pragma once

#include <webkit2/webkit2.h>

#include "../assets.hpp"

namespace tavelune::shell::gtk {

/// `assets` must outlive the context.
void registerAssetScheme(WebKitWebContext* context, const AssetTable& assets);

}  // namespace tavelune::shell::gtk
