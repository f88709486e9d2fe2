#include "shell/update_manifest.h"

#include <fmt/format.h>

#include "lib/app_dirs.h"

namespace trevanquil {
namespace {

Error invalid(std::string_view reason) { return make_error(fmt::format("Invalid update manifest: {}", reason)); }

Result<std::string> text_member(const Json& object, const char* name, bool required, std::string_view where) {
  const auto found = object.find(name);
  if (found == object.end() || found->is_null()) {
    if (required) return invalid(fmt::format("{}missing `{}`", where, name));
    return std::string();
  }
  if (!found->is_string()) return invalid(fmt::format("{}`{}` must be a string", where, name));
  return found->get<std::string>();
}

}  // namespace

std::string update_platform_key() { return std::string(current_platform()) + "-" + current_architecture(); }

Result<UpdateManifest> parse_update_manifest(std::string_view text) {
  auto parsed = parse_json_text(text);
  if (!parsed) return invalid(parsed.message());
  const Json& root = *parsed;
  if (!root.is_object()) return invalid("not a JSON object");

  UpdateManifest manifest;
  auto version = text_member(root, "version", true, "");
  if (!version) return std::move(version).error();
  manifest.version = std::move(*version);
  auto date = text_member(root, "pub_date", false, "");
  if (!date) return std::move(date).error();
  manifest.date = std::move(*date);
  if (const auto notes = root.find("notes"); notes != root.end()) {
    if (!notes->is_null() && !notes->is_string() && !notes->is_object()) {
      return invalid("`notes` must be a string or an object");
    }
    manifest.notes = *notes;
  }

  const auto platforms = root.find("platforms");
  if (platforms == root.end() || platforms->is_null()) return manifest;
  if (!platforms->is_object()) return invalid("`platforms` must be an object");
  for (const auto& [key, entry] : platforms->items()) {
    const std::string where = fmt::format("platform {}: ", key);
    if (!entry.is_object()) return invalid(where + "not an object");
    auto url = text_member(entry, "url", true, where);
    if (!url) return std::move(url).error();
    auto signature = text_member(entry, "signature", false, where);
    if (!signature) return std::move(signature).error();
    manifest.platforms[key] = UpdatePackage{std::move(*url), std::move(*signature)};
  }
  return manifest;
}

}  // namespace trevanquil
