/*
 * Serves the template list and one template's content file, both found by building a path under
 * the templates folder from the request's parameters. joined_template_path joins each named
 * parameter in order and refuses any piece that get_contained_path_text rejects. The two commands
 * hand the joined path to list_template_items or read_template_content and pass any error through
 * unchanged.
 */
#include "commands/template_cmd.h"

#include "commands/required_text_param.h"
#include "functions/common/templates.h"
#include "lib/app_dirs.h"
#include "lib/paths.h"

namespace trevanquil {
namespace {

constexpr std::string_view LOG_TARGET = "kestrix::commands::template_cmd";

// The templates folder with each parameter joined below the previous one, read in order;
// every piece must stay inside the folder it is joined to.
Result<std::string> joined_template_path(const Json& params, std::initializer_list<std::string_view> keys,
                                         std::string_view handler) {
  auto path = get_templates_dir();
  // A failure to locate the templates folder is returned as the command's error.
  if (!path) return path;
  for (const auto key : keys) {
    auto piece = get_contained_path_text(params, key, handler, LOG_TARGET);
    // The first refused parameter stops the join, so later keys are not read.
    if (!piece) return piece;
    *path = join_path(*path, *piece);
  }
  return path;
}

}  // namespace

CommandAnswer list_templates(const Json& params) {
  auto category_dir = joined_template_path(params, {"scope", "category"}, "list_templates");
  if (!category_dir) return std::move(category_dir).error();
  auto items = list_template_items(*category_dir);
  if (!items) return std::move(items).error();
  CommandResult result = ok_result();
  result.content = std::move(*items);
  return result;
}

CommandAnswer load_template(const Json& params) {
  // Each key is joined below the previous one, giving
  // templates/scope/category/template/content_file, so the keys' order here decides the folder
  // layout.
  auto path = joined_template_path(params, {"scope", "category", "template", "content_file"}, "load_template");
  if (!path) return std::move(path).error();
  auto text = read_template_content(*path);
  if (!text) return std::move(text).error();
  CommandResult result = ok_result();
  result.content = std::move(*text);
  return result;
}

}  // namespace trevanquil
