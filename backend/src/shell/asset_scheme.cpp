/*
 * Answers the page's requests for the app's scheme from the files embedded in the program.
 * registerAssetScheme hands WebKit the handler serveAsset along with the grant; serveAsset picks
 * the asset and passes a stream to respond, which adds the headers and finishes the request. The
 * entry page is rewritten for the app's own view, while other files go out as embedded. Whatever
 * the outcome, each request is finished exactly once through respond.
 */
#include "shell/asset_scheme.h"

#include <libsoup/soup.h>

#include "shell/asset_catalog.h"
#include "shell/bridge_message.h"
#include "shell/geogebra_script.h"
#include "shell/gobject_ptr.h"
#include "shell/service_addresses.h"
#include "shell/startup_marks.h"

namespace mathloom {

namespace {

// `length` must match what `body` yields. The references held here are dropped on return, while
// WebKit keeps its own for as long as it reads.
void respond(WebKitURISchemeRequest* request, GObjectPtr<GInputStream> body, gint64 length, int status,
             std::string_view mimeType) {
  const GObjectPtr<WebKitURISchemeResponse> owned(webkit_uri_scheme_response_new(body.get(), length));
  WebKitURISchemeResponse* response = owned.get();
  webkit_uri_scheme_response_set_status(response, status, nullptr);
  webkit_uri_scheme_response_set_content_type(response, std::string(mimeType).c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  // The header map replaces the response's own, so the type goes in too.
  soup_message_headers_append(headers, "Content-Type", std::string(mimeType).c_str());
  soup_message_headers_append(headers, "Content-Security-Policy", contentSecurityPolicy().c_str());
  // With nosniff the engine trusts the declared type, so a script whose extension mimeTypeFor does
  // not know would be refused rather than guessed.
  soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response);
}

void serveAsset(WebKitURISchemeRequest* request, gpointer data) {
  const auto* grant = static_cast<const BridgeGrant*>(data);
  const std::string_view uri = webkit_uri_scheme_request_get_uri(request);
  std::optional<EmbeddedAsset> asset;
  // The whole address is checked before the path is looked at: the path alone would also match for
  // another host under this scheme. A foreign origin therefore ends in the same 404 as an unknown
  // file.
  if (isAppOrigin(uri)) asset = findAsset(embeddedAssets(), webkit_uri_scheme_request_get_path(request));
  if (!asset) {
    respond(request, GObjectPtr<GInputStream>(g_memory_input_stream_new()), 0, 404, "text/plain");
    return;
  }
  markStartup("served " + std::string(asset->path));
  // Any other view gets index.html as embedded, with none of the rewrites below.
  if (asset->path == "index.html" && webkit_uri_scheme_request_get_web_view(request) == grant->view) {
    const std::string page = withPageServices(
        withGeoGebraScript(withBridgeToken(asset->bytes, grant->token), geogebraScriptUrl()), pageServices());
    // g_bytes_new copies the page, because the stream may be read after this function has returned
    // and `page` is gone. The length sent is that of the rewritten text, not of the asset.
    const GBytesPtr bytes(g_bytes_new(page.data(), page.size()));
    respond(request, GObjectPtr<GInputStream>(g_memory_input_stream_new_from_bytes(bytes.get())),
            static_cast<gint64>(page.size()), 200, mimeTypeFor(asset->path));
    return;
  }
  // Embedded bytes live as long as the program: served without copying.
  respond(request,
          GObjectPtr<GInputStream>(g_memory_input_stream_new_from_data(
              asset->bytes.data(), static_cast<gssize>(asset->bytes.size()), nullptr)),
          static_cast<gint64>(asset->bytes.size()), 200, mimeTypeFor(asset->path));
}

}  // namespace

void registerAssetScheme(WebKitWebContext* context, const BridgeGrant& grant) {
  const std::string scheme(kAppScheme);
  // Secure like https (storage, crypto) and allowed to load module scripts.
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
  // Only the grant's address is registered, with no destroy function, so WebKit never frees it.
  // The const cast just fits the gpointer parameter; serveAsset reads the grant as const again.
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), serveAsset,
                                         const_cast<BridgeGrant*>(&grant), nullptr);
}

}  // namespace mathloom
