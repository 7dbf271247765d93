// The embedded content: a table from path to brotli-compressed bytes, built into the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "result.hpp"

namespace tavelune::shell {

struct Asset {
  std::string_view path;  // "/index.html", "/assets/index-….js"
  std::string_view mimeType;
  const std::uint8_t* brotli = nullptr;
  std::size_t brotliSize = 0;
  std::size_t size = 0;        // decoded size
  std::string_view cspSource;  // "'sha256-…'" for a script, empty otherwise
};

class AssetTable {
 public:
  AssetTable() = default;
  /// `assets` sorted by path.
  explicit AssetTable(std::span<const Asset> assets) : assets_(assets) {}

  const Asset* find(std::string_view path) const;
  /// The asset a request path is served from: the file itself, "/" and paths of pages
  /// (last segment without an extension) fall back to "/index.html"; nullptr when none.
  const Asset* resolve(std::string_view requestPath) const;
  std::span<const Asset> all() const { return assets_; }
  bool empty() const { return assets_.empty(); }
  /// The content-security-policy sources of every script, in path order.
  std::vector<std::string_view> scriptSources() const;

 private:
  std::span<const Asset> assets_;
};

/// The asset's original bytes.
Result<std::vector<std::uint8_t>> decodeAsset(const Asset& asset);

}  // namespace tavelune::shell
