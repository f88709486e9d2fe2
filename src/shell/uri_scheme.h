#pragma once
// Serving the interface files to the window over the program's own URI scheme,
// registered as secure, so the page is a secure context of origin "trevanquil://app".

#include <webkit2/webkit2.h>

#include "shell/asset_table.h"

namespace trevanquil {

// `assets` must outlive the context.
void register_app_scheme(WebKitWebContext* context, const AssetTable& assets);

}  // namespace trevanquil
