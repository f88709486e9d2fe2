#include "shell/uri_scheme.h"

#include <string>

#include "log/log.h"
#include "shell/app_origin.h"
#include "shell/ui_assets.h"

namespace trevanquil {
namespace {

constexpr std::string_view LOG_TARGET = "kestrix::shell::assets";

void fail(WebKitURISchemeRequest* request, const std::string& text) {
  GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, text.c_str());
  webkit_uri_scheme_request_finish_error(request, error);
  g_error_free(error);
}

void on_request(WebKitURISchemeRequest* request, gpointer data) {
  const auto& assets = *static_cast<const AssetTable*>(data);
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  // Another host of the scheme is not the program's origin and serves nothing.
  if (!uri || !is_app_origin(uri)) return fail(request, std::string("Not found: ") + (uri ? uri : ""));

  const char* path = webkit_uri_scheme_request_get_path(request);
  auto served = serve_asset(assets, path ? path : "");
  if (!served) {
    log_error(LOG_TARGET, "{}", served.message());
    return fail(request, served.message());
  }
  auto* content = new std::string(std::move(served->content));
  GBytes* bytes = g_bytes_new_with_free_func(
      content->data(), content->size(), [](gpointer owned) { delete static_cast<std::string*>(owned); }, content);
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
  webkit_uri_scheme_response_set_status(response, 200, "OK");
  webkit_uri_scheme_response_set_content_type(response, served->content_type.c_str());
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
  g_bytes_unref(bytes);
}

}  // namespace

void register_app_scheme(WebKitWebContext* context, const AssetTable& assets) {
  const std::string scheme(APP_SCHEME);
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), on_request, const_cast<AssetTable*>(&assets),
                                         nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
}

}  // namespace trevanquil
