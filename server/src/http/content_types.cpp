/*
 * Finds a file's content type by looking up its extension in a fixed table, with a generic binary
 * type for the rest.
 */
#include "http/content_types.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace tavelune::http {

namespace {
// Suffixes are written in lower case with their dot, as the lookup compares them. The count must
// equal the number of rows: a larger one would pad the table with empty pairs, and a file without
// an extension would match one.
constexpr std::array<std::pair<std::string_view, std::string_view>, 26> kTypes{{
    {".html", "text/html; charset=utf-8"},
    {".htm", "text/html; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"},
    {".mjs", "text/javascript; charset=utf-8"},
    {".css", "text/css; charset=utf-8"},
    {".json", "application/json"},
    {".map", "application/json"},
    {".webmanifest", "application/manifest+json"},
    {".txt", "text/plain; charset=utf-8"},
    {".xml", "application/xml"},
    {".svg", "image/svg+xml"},
    {".png", "image/png"},
    {".jpg", "image/jpeg"},
    {".jpeg", "image/jpeg"},
    {".webp", "image/webp"},
    {".gif", "image/gif"},
    {".ico", "image/x-icon"},
    {".avif", "image/avif"},
    {".woff2", "font/woff2"},
    {".woff", "font/woff"},
    {".ttf", "font/ttf"},
    {".otf", "font/otf"},
    {".wasm", "application/wasm"},
    {".mp4", "video/mp4"},
    {".webm", "video/webm"},
    {".mov", "video/quicktime"},
}};
}  // namespace

std::string_view content_type_for(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  // "Photo.JPG" gives ".jpg". The lambda takes an unsigned char because tolower is undefined for
  // negative values.
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const auto& [suffix, type] : kTypes)
    if (suffix == ext) return type;
  return "application/octet-stream";
}

}  // namespace tavelune::http
