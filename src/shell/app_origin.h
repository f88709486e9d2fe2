#pragma once
// The program's own origin: the custom URI scheme that serves the interface files. The
// page's origin is "trevanquil://app"; nothing else is ever loaded into the window.

#include <string>
#include <string_view>

namespace trevanquil {

inline constexpr std::string_view APP_SCHEME = "trevanquil";
inline constexpr std::string_view APP_ORIGIN = "trevanquil://app";

// "trevanquil://app/" followed by the page ("settings").
std::string app_page_uri(std::string_view page);

// The address the window opens with for the configured start page. "index.html" is the
// origin's root document ("trevanquil://app/", which serves /index.html): the interface's
// router reads the address's path, and "/" is its home page.
std::string start_page_uri(std::string_view start_page);

// Whether the address belongs to the program's origin: scheme and host exactly (ASCII
// case of the scheme ignored), then "/", "?", "#" or the end. "trevanquil://app.evil/"
// and "trevanquil://app@x/" do not.
bool is_app_origin(std::string_view uri);

// Whether a frame may be navigated to the address: the program's origin, a blob of that
// origin, or the empty documents "about:blank" and "about:srcdoc" that frames start with.
bool is_allowed_navigation(std::string_view uri);

}  // namespace trevanquil
