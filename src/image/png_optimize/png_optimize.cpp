#include "image/png_optimize/png_optimize.h"

#include <new>
#include <optional>

#include "image/png_optimize/png_decode.h"
#include "image/png_optimize/png_deflate.h"
#include "image/png_optimize/png_encode.h"
#include "image/png_optimize/png_reduce.h"
#include "image/png_optimize/png_structure.h"
#include "image/png_optimize/png_text_chunks.h"
#include "image/png_optimize/png_trials.h"
#include "log/log.h"

namespace trevanquil {
namespace {

constexpr std::string_view LOG_TARGET = "kestrix::image::png_optimize";

std::string_view colour_type_name(uint8_t colour_type) {
  switch (colour_type) {
    case png::GREY: return "grey";
    case png::RGB: return "RGB";
    case png::PALETTE: return "palette";
    case png::GREY_ALPHA: return "grey with alpha";
    default: return "RGBA";
  }
}

Result<std::string> optimize(std::string_view file, const PngOptimizeLimits& limits) {
  auto layout = png::read_layout(file, limits.max_raw_bytes);
  if (!layout) return std::move(layout).error();
  const png::Header& header = layout->header;
  log_info(LOG_TARGET, "    {}x{} pixels, {} bits per sample, {}{}", header.width, header.height, header.bit_depth,
           colour_type_name(header.colour_type), header.interlaced ? ", interlaced" : "");
  log_info(LOG_TARGET, "    IDAT size = {} bytes", layout->image_data.size());

  auto pixels = png::decode_pixels(header, layout->image_data);
  if (!pixels) return std::move(pixels).error();
  png::Image image;
  image.header = header;
  image.header.interlaced = false;
  image.pixels = std::move(*pixels);
  image.colour = layout->colour;
  // The input's own image data stays a candidate, so that the result is never larger: an interlaced
  // input cannot keep it, nor one whose stream is not exactly right.
  std::optional<png::Image> input_form;
  if (!header.interlaced && png::is_exact_stream(layout->image_data, png::raw_data_size(header))) {
    input_form = png::Image{image.header, {}, image.colour, false};
  }
  std::vector<png::Image> candidates;
  if (layout->colour_chunks_plain) {
    candidates = png::reduction_candidates(std::move(image));
  } else {
    candidates.push_back(std::move(image));
  }

  png::recompress_text_chunks(layout->chunks, limits.final_level);
  png::TrialSettings settings;
  settings.final_level = limits.final_level;
  settings.max_threads = limits.max_threads;
  const png::TrialWinner winner = png::run_trials(candidates, settings);
  const png::Image& chosen = candidates[winner.candidate];
  if (input_form &&
      png::form_bytes(chosen, winner.image_stream.size()) >= png::form_bytes(*input_form, layout->image_data.size())) {
    log_info(LOG_TARGET, "    chosen: the input's own image data");
    return png::write_png(png::assemble_chunks(layout->chunks, *input_form, layout->image_data));
  }
  log_info(LOG_TARGET, "    chosen: {} bits per sample, {}, filter strategy {}", chosen.header.bit_depth,
           colour_type_name(chosen.header.colour_type), png::strategy_name(winner.strategy));
  log_info(LOG_TARGET, "    IDAT size = {} bytes", winner.image_stream.size());
  return png::write_png(png::assemble_chunks(layout->chunks, chosen, winner.image_stream));
}

}  // namespace

Result<std::string> optimize_png_data(std::string_view file, const PngOptimizeLimits& limits) {
  try {
    return optimize(file, limits);
  } catch (const std::bad_alloc&) {
    return make_error("Not enough memory to optimise the PNG file");
  } catch (const std::exception& failure) {
    return make_error(std::string("Failed to optimise the PNG file: ") + failure.what());
  }
}

}  // namespace trevanquil
