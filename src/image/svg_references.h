#pragma once
// Rewrites the parts of an SVG text that the renderer would otherwise decide by the
// process's surroundings, before the text is parsed:
// - `systemLanguage` is tested against the fixed language list ["en"] (an item matches when
//   it is "en" or begins with "en-"), not against the locale: a passing attribute is
//   removed, a failing one becomes requiredExtensions="never", which fails everywhere.
// - An `href` (or `xlink:href`, any prefix) that is a file path rather than an address
//   becomes a file URL: an absolute path as it stands, a relative one taken from
//   `current_folder` (left alone when that is empty). The part from the first "#" on is kept as written. Data URLs, other
//   addresses and references within the document ("#id") stay as they are.
// Comments, CDATA sections, processing instructions and declarations are left alone; a tag
// the scanner cannot read is left as it stands.

#include <optional>
#include <string>
#include <string_view>

namespace trevanquil {

// The rewritten text, or nullopt when nothing needed a change. Never fails.
std::optional<std::string> settle_svg_references(std::string_view svg, std::string_view current_folder);

// Whether a systemLanguage value passes against the language list ["en"].
bool system_language_passes(std::string_view value);

// "file://" and the absolute path with every byte outside A-Z a-z 0-9 - . _ ~ / written
// as %XX.
std::string file_url_of(std::string_view absolute_path);

}  // namespace trevanquil
