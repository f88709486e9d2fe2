#pragma once
// Handing addresses and paths to the desktop: the default application for web and mail
// addresses, and the file manager for showing a path.

#include <string>

#include "lib/result.h"

namespace trevanquil {

// Opens an http, https or mailto address in the application registered for it. Every
// other address (file:, javascript:, custom schemes, no scheme) is refused, since the
// text comes from the interface and worker code and must not start arbitrary handlers.
Status open_url(const std::string& url);

// The scheme of an address in lower case ("" when it has none).
std::string url_scheme(const std::string& url);

// Shows the path selected in the file manager, or opens its folder; the outcome is only
// logged.
void locate_in_explorer(const std::string& path);

}  // namespace trevanquil
