#pragma once
// Keeps every frame of the window on the program's own origin: navigations elsewhere,
// new windows and downloads are refused (the page opens outside addresses through the
// "url.open" command instead).

#include <webkit2/webkit2.h>

namespace trevanquil {

void keep_on_app_origin(WebKitWebView* view);

}  // namespace trevanquil
