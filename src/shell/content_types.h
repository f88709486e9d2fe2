#pragma once
// The content type an interface file is served with.

#include <string_view>

namespace trevanquil {

// From the key's extension (ASCII case ignored) for every kind of file the interface
// build emits; where the extension does not tell, from the content: known signatures,
// then "text/plain" for UTF-8 text without NUL bytes, else "application/octet-stream".
std::string_view content_type_for(std::string_view key, std::string_view content);

}  // namespace trevanquil
