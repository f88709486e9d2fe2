// SVG rendering in a helper process. The caller starts this executable again with the
// request in an environment variable and the SVG text on standard input; before `main`
// the helper caps its own memory and processor time, reads the document, raises the caps
// for the canvas it has to draw, draws, writes the PNG (or the error text with exit
// status 1) to standard output and ends. A document that would take the machine's memory
// or hours of work ends only the helper.
#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "image/codecs/byte_reader.h"
#include "image/svg_render.h"
#include "platform/helper_process.h"

namespace trevanquil {
namespace {

constexpr const char* HELPER_VARIABLE = "TREVANQUIL_SVG_RENDER";
// A hung helper (not using processor time) is ended after this much waiting.
constexpr auto HELPER_WALL_LIMIT = std::chrono::seconds(2 * SVG_CPU_CEILING_SECONDS);

// Under AddressSanitizer the address space cannot be capped (it reserves terabytes up
// front); its own resident-memory limit stands in.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool ADDRESS_SPACE_CAP = false;
#else
constexpr bool ADDRESS_SPACE_CAP = true;
#endif

uint64_t memory_cap(uint64_t bytes) { return ADDRESS_SPACE_CAP ? bytes : 0; }

Status limit_for_drawing(uint64_t canvas_pixels) {
  // Several surfaces of the canvas's size for filters, up to a ceiling; a canvas beyond
  // that still gets room for itself, so a plain drawing of any accepted size renders.
  const uint64_t canvas_bytes = canvas_pixels * 4;
  const uint64_t memory = std::max(std::min(SVG_BASE_MEMORY + SVG_MEMORY_PER_CANVAS_BYTE * canvas_bytes,
                                            SVG_DRAWING_MEMORY_CEILING),
                                   SVG_BASE_MEMORY + canvas_bytes);
  const uint64_t cpu = SVG_BASE_CPU_SECONDS + canvas_pixels / SVG_CANVAS_PIXELS_PER_CPU_SECOND;
  return platform::limit_this_process(memory_cap(memory), cpu, SVG_CPU_CEILING_SECONDS);
}

[[noreturn]] void finish(int status, std::string_view output) {
  (void)platform::write_standard_output(output);
  std::_Exit(status);
}

// Runs before `main` in every program that can render: only a helper finds the variable.
__attribute__((constructor)) void serve_as_svg_helper() {
  const auto request = platform::env_var(HELPER_VARIABLE);
  if (!request) return;
  unsigned width = 0, height = 0;
  if (std::sscanf(request->c_str(), "%u,%u", &width, &height) != 2) finish(1, "bad helper request");
  auto svg = platform::read_standard_input();
  if (!svg) finish(1, svg.message());
  const uint64_t reading_memory = SVG_BASE_MEMORY + SVG_MEMORY_PER_TEXT_BYTE * svg->size();
  if (auto limited = platform::limit_this_process(memory_cap(reading_memory), SVG_BASE_CPU_SECONDS,
                                                  SVG_CPU_CEILING_SECONDS);
      !limited) {
    finish(1, limited.message());
  }
  auto rendered = render_svg_here(*svg, width, height, limit_for_drawing);
  if (!rendered) finish(1, rendered.message());
  finish(0, rendered->png);
}

// The helper's end as the caller's error, when it did not answer itself.
Error helper_failure(const platform::CapturedRun& run) {
  if (run.timed_out) return make_error(std::string(SVG_TIME_LIMIT_ERROR));
  // The allocators say so before they abort: Rust's "memory allocation of N bytes failed",
  // C++'s std::bad_alloc, AddressSanitizer's resident-memory limit.
  for (const char* sign : {"memory allocation", "bad_alloc", "rss limit", "out of memory", "exceeds maximum supported"}) {
    if (run.err.find(sign) != std::string::npos) return make_error(std::string(SVG_MEMORY_LIMIT_ERROR));
  }
  if (run.signal != 0) return make_error(fmt::format("SVG rendering failed: the renderer ended with signal {}", run.signal));
  return make_error(fmt::format("SVG rendering failed: the renderer ended with status {}", run.exit_code));
}

}  // namespace

Result<SvgRenderOutput> render_svg_to_png(std::string_view svg, uint32_t width, uint32_t height) {
  std::vector<std::string> env = {fmt::format("{}={},{}", HELPER_VARIABLE, width, height),
                                  // Fewer malloc arenas: each reserves 64 MiB of address space.
                                  "MALLOC_ARENA_MAX=2"};
  if (!ADDRESS_SPACE_CAP) {
    const auto options = platform::env_var("ASAN_OPTIONS");
    // Its shadow memory and red zones take a few times what the program itself uses.
    const uint64_t limit_mb = std::max<uint64_t>(2048, 4 * ((SVG_BASE_MEMORY + SVG_MEMORY_PER_TEXT_BYTE * svg.size()) >> 20));
    env.push_back(fmt::format("ASAN_OPTIONS={}{}hard_rss_limit_mb={}:detect_leaks=0", options.value_or(""),
                              options && !options->empty() ? ":" : "", limit_mb));
  }
  auto run = platform::run_self_as_helper(env, svg, HELPER_WALL_LIMIT);
  if (!run) return make_error("SVG rendering failed: " + run.message());
  if (run->timed_out || run->signal != 0) return helper_failure(*run);
  if (run->exit_code == 1) {
    // A render's own error comes back as its text; an allocation failure inside one of the
    // libraries shows up as their out-of-memory texts.
    if (run->out.find("Memory allocation failed") != std::string::npos || run->out == "out of memory") {
      return make_error(std::string(SVG_MEMORY_LIMIT_ERROR));
    }
    return make_error(run->out);
  }
  if (run->exit_code != 0) return helper_failure(*run);
  if (run->out.size() < 24) return make_error("SVG rendering failed: the renderer answered no picture");
  return SvgRenderOutput{load_be32(run->out.data() + 16), load_be32(run->out.data() + 20), std::move(run->out)};
}

}  // namespace trevanquil
