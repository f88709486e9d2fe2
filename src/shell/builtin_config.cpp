#include "shell/builtin_config.h"

#include "lib/release_server.h"

namespace trevanquil {

// The public half of the project's release key; the secret half never enters the
// repository. Release packages are signed with it and checked against it.
constexpr const char* RELEASE_PUBLIC_KEY =
    "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgNDQzRjI1RjcxMDkzODFFQgpSV1RyZ1pNUTl5VS9SRU4ySHhaM0xxMmt1"
    "TG1QK0toQU1HVGpoLzNJSUx0SVQyVVdoOFg5bWFsWQo=";

const BuiltinConfig BUILTIN_CONFIG = {
    .product_name = "Trevanquil",
    .version = TREVANQUIL_VERSION,
    .identifier = "net.trevanquil.app",
    .window =
        {
            .label = "main",
            .start_page = "index.html",
            .title = "Trevanquil",
            .width = 800,
            .height = 600,
            .centered = false,
            .resizable = true,
            .decorations = true,
            .dark_theme = true,
            .file_drop = true,
            .zoom_keys = false,
        },
    .package =
        {
            .name = "Trevanquil",
            .version = TREVANQUIL_VERSION,
            .authors = "you",
            .description = "A toolbox for files",
            .program_name = "kestrix",
        },
    .updater_endpoint_path = "/latest/app.json",
    .updater_pubkey = RELEASE_PUBLIC_KEY,
};

Json updater_plugin_config() {
  return Json{{"endpoints", Json::array({release_base_address() + BUILTIN_CONFIG.updater_endpoint_path})},
              {"pubkey", BUILTIN_CONFIG.updater_pubkey}};
}

}  // namespace trevanquil
