#include "commands/image_cmd.h"

#include <fmt/format.h>

#include "commands/params.h"
#include "image/svg_render.h"
#include "lib/answer_text.h"
#include "lib/file_io.h"

namespace trevanquil {
namespace {

// A size is a JSON number written as a non-negative integer, of which the low 32 bits
// count; anything else (absent, null, negative, 512.0, 1e3, "512", true) reads as 0,
// which stands for the SVG's own size on that axis.
uint32_t read_size_param(const Json& params, std::string_view key) {
  const Json* value = find_member(params, key);
  if (!value) return 0;
  if (value->is_number_unsigned()) return static_cast<uint32_t>(value->get<uint64_t>());
  if (value->is_number_integer() && value->get<int64_t>() >= 0) return static_cast<uint32_t>(value->get<int64_t>());
  return 0;
}

}  // namespace

CommandAnswer image_svg_to_png(const Json& params) {
  const Json* svg = find_member(params, "svg");
  if (!svg || !svg->is_string()) return make_error("Missing 'svg' parameter");
  const uint32_t width = read_size_param(params, "width");
  const uint32_t height = read_size_param(params, "height");
  auto rendered = render_svg_to_png(svg->get_ref<const std::string&>(), width, height);
  if (!rendered) return std::move(rendered).error();

  // The PNG's bytes as numbers make a large answer: written straight into one buffer.
  auto data = json_byte_array(rendered->png);
  if (!data) return std::move(data).error();
  return ok_text_result(fmt::format(R"({{"data":{},"height":{},"width":{}}})", *data, rendered->height,
                                    rendered->width));
}

CommandAnswer file_svg_to_png(const Json& params) {
  auto input_file = get_string_param({"input_file"}, params);
  if (!input_file) return std::move(input_file).error();
  auto output_file = get_string_param({"output_file"}, params);
  if (!output_file) return std::move(output_file).error();
  const uint32_t width = read_size_param(params, "width");
  const uint32_t height = read_size_param(params, "height");

  auto svg = read_file_utf8(*input_file);
  if (!svg) return std::move(svg).error();
  auto rendered = render_svg_to_png(*svg, width, height);
  if (!rendered) return std::move(rendered).error();
  // Written through a temporary file and a rename: a failed write never leaves half a PNG.
  if (auto written = write_file_replacing(*output_file, rendered->png); !written) return std::move(written).error();

  CommandResult result = ok_result();
  add_output_path(result, *output_file);
  return result;
}

}  // namespace trevanquil
