#include "commands/i18n_cmd.h"

#include "commands/required_text_param.h"
#include "functions/common/translations.h"
#include "lib/app_dirs.h"
#include "lib/paths.h"

namespace trevanquil {
namespace {

constexpr std::string_view LOG_TARGET = "kestrix::commands::i18n_cmd";

CommandResult content_result(Json content) {
  CommandResult result = ok_result();
  result.content = std::move(content);
  return result;
}

}  // namespace

CommandAnswer i18n_load_languages(const Json&) {
  auto i18n_dir = get_i18n_dir();
  if (!i18n_dir) return std::move(i18n_dir).error();
  auto languages = load_languages(*i18n_dir);
  if (!languages) return std::move(languages).error();
  return content_result(std::move(*languages));
}

CommandAnswer load_translation(const Json& params) {
  auto i18n_dir = get_i18n_dir();
  if (!i18n_dir) return std::move(i18n_dir).error();
  auto lang_code = get_contained_path_text(params, "lang_code", "load_translation", LOG_TARGET);
  if (!lang_code) return std::move(lang_code).error();
  return content_result(load_language_files(join_path(*i18n_dir, *lang_code)));
}

}  // namespace trevanquil
