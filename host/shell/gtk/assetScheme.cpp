/*
 * Serves the embedded files to WebKit under the application's own scheme. A request's address is
 * parsed, its path percent-decoded and resolved in the asset table, and the file decompressed; a
 * failure on the way is answered with a short text and a matching status. Both outcomes finish the
 * request through respond.
 */
#include "assetScheme.hpp"

#include <cstring>
#include <string>
#include <vector>

#include "../config.hpp"
#include "../url.hpp"

namespace tavelune::shell::gtk {
namespace {

/// Takes ownership of `body`.
void respond(WebKitURISchemeRequest* request, guint status, const char* reason, const char* type,
             GBytes* body) {
  GInputStream* stream = g_memory_input_stream_new_from_bytes(body);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(body)));
  webkit_uri_scheme_response_set_status(response, status, reason);
  webkit_uri_scheme_response_set_content_type(response, type);
  webkit_uri_scheme_request_finish_with_response(request, response);
  // The response and the stream hold their own references to what they use, so these calls drop
  // only this function's share and the body lasts as long as WebKit reads it.
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(body);
}

void respondText(WebKitURISchemeRequest* request, guint status, const char* reason) {
  respond(request, status, reason, "text/plain", g_bytes_new(reason, std::strlen(reason)));
}

void serveAsset(WebKitURISchemeRequest* request, const AssetTable& assets) {
  const auto parts = parseUrl(webkit_uri_scheme_request_get_uri(request));
  if (!parts || parts->host != "localhost") return respondText(request, 404, "Not Found");
  // Decoded before the lookup, so "/a%20b.js" is searched for as "/a b.js".
  const auto path = percentDecode(parts->path);
  if (!path) return respondText(request, 400, "Bad Request");
  const Asset* asset = assets.resolve(*path);
  if (asset == nullptr) return respondText(request, 404, "Not Found");
  auto bytes = decodeAsset(*asset);
  if (!bytes) return respondText(request, 500, "Internal Server Error");
  // Moved to the heap because the body can be read after this function returns. The free function
  // deletes the vector with the last reference, which avoids copying the bytes.
  auto* owned = new std::vector<std::uint8_t>(std::move(*bytes));
  GBytes* body = g_bytes_new_with_free_func(
      owned->data(), owned->size(),
      [](gpointer v) { delete static_cast<std::vector<std::uint8_t>*>(v); }, owned);
  // A string_view need not end in a null byte, which the C interface requires.
  const std::string type(asset->mimeType);
  respond(request, 200, "OK", type.c_str(), body);
}

}  // namespace

// The context keeps a bare pointer to `assets`, so the table must outlive every request it serves.
void registerAssetScheme(WebKitWebContext* context, const AssetTable& assets) {
  webkit_web_context_register_uri_scheme(
      context, kAssetScheme,
      [](WebKitURISchemeRequest* request, gpointer table) {
        serveAsset(request, *static_cast<const AssetTable*>(table));
      },
      const_cast<AssetTable*>(&assets), nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kAssetScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kAssetScheme);
}

}  // namespace tavelune::shell::gtk
