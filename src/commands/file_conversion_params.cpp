#include "commands/file_conversion_params.h"

#include <fmt/format.h>

#include "commands/params.h"
#include "lib/paths.h"
#include "lib/unicode_case.h"
#include "log/log.h"

namespace trevanquil {
namespace {

constexpr std::string_view LOG_TARGET = "kestrix::commands::utils";

std::string lower_extension_of(const std::string& path) { return to_lower_unicode(split_path(path).ext); }

}  // namespace

Result<FileConversionParams> parse_file_conversion_params(const Json& params) {
  FileConversionParams parsed;
  auto input = get_string_param({"input_file", "input_path"}, params);
  if (!input) return std::move(input).error();
  parsed.input_file = std::move(*input);
  parsed.src_ext = lower_extension_of(parsed.input_file);

  auto output = get_string_param({"output_file", "output_path"}, params);
  if (!output) return std::move(output).error();
  parsed.output_file = std::move(*output);
  parsed.target_ext = lower_extension_of(parsed.output_file);
  parsed.actual_output_file = parsed.output_file;

  if (log_enabled(logging::Level::Debug, LOG_TARGET)) {
    log_debug(LOG_TARGET, "Parsed FileConversionParams: {}", debug_form(parsed));
  }
  return parsed;
}

std::string debug_form(const FileConversionParams& params) {
  return fmt::format(
      "FileConversionParams {{ input_file: {}, is_bulk: {}, output_file: {}, output_dir: {}, src_ext: {}, "
      "target_ext: {}, actual_output_file: {} }}",
      debug_quote(params.input_file), params.is_bulk, debug_quote(params.output_file),
      debug_quote(params.output_dir), debug_quote(params.src_ext), debug_quote(params.target_ext),
      debug_quote(params.actual_output_file));
}

}  // namespace trevanquil
