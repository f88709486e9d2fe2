#pragma once
// The web view framework the window runs on, as the platform line and the app plug-in
// name it.

#include <string>
#include <string_view>

namespace trevanquil {

inline constexpr std::string_view FRAMEWORK_NAME = "WebKitGTK";

// The WebKitGTK library's own version at run time: "2.50.6".
std::string framework_version();

}  // namespace trevanquil
