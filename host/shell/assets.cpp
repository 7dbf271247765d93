/*
 * Finds embedded files by path and unpacks them. Lookups hand out pointers into the table's span
 * without copying, while decodeAsset fills a new buffer on each call.
 */
#include "assets.hpp"

#include <algorithm>
#include <string>

#include <brotli/decode.h>

namespace tavelune::shell {

const Asset* AssetTable::find(std::string_view path) const {
  // Binary search: it relies on the table being sorted by path, and an unsorted one could miss
  // entries it holds.
  auto it = std::lower_bound(assets_.begin(), assets_.end(), path,
                             [](const Asset& a, std::string_view p) { return a.path < p; });
  if (it == assets_.end() || it->path != path) return nullptr;
  return &*it;
}

const Asset* AssetTable::resolve(std::string_view requestPath) const {
  if (requestPath.empty() || requestPath.front() != '/') return nullptr;
  if (requestPath == "/") return find("/index.html");
  if (const Asset* asset = find(requestPath)) return asset;
  // Only a dot in the last segment marks a file: "/v1.2/rooms" gets the index page, a missing
  // "/assets/x.js" gets nullptr.
  const auto lastSegment = requestPath.substr(requestPath.rfind('/') + 1);
  if (lastSegment.find('.') == std::string_view::npos) return find("/index.html");
  return nullptr;
}

std::vector<std::string_view> AssetTable::scriptSources() const {
  std::vector<std::string_view> sources;
  for (const auto& asset : assets_) {
    if (!asset.cspSource.empty()) sources.push_back(asset.cspSource);
  }
  return sources;
}

Result<std::vector<std::uint8_t>> decodeAsset(const Asset& asset) {
  std::vector<std::uint8_t> out(asset.size);
  std::size_t decodedSize = out.size();
  if (asset.size == 0) return out;
  const auto status =
      BrotliDecoderDecompress(asset.brotliSize, asset.brotli, &decodedSize, out.data());
  // The size test also catches data that decodes without error but ends short of the recorded
  // size.
  if (status != BROTLI_DECODER_RESULT_SUCCESS || decodedSize != asset.size) {
    return fail("embedded file " + std::string(asset.path) + " is damaged");
  }
  return out;
}

}  // namespace tavelune::shell
