// Documents made to take memory or time end with the render's limit errors while the
// calling process stays small; real illustrations still render under the same limits.
#include <gtest/gtest.h>

#include <filesystem>

#include "commands/router.h"
#include "image/image_decode.h"
#include "image/svg_render.h"
#include "support/memory_limit.h"
#include "support/test_support.h"

namespace trevanquil {
namespace {

// One 50,000-character entity used 20,000 times: 110 KB of text, 1 GB once expanded.
std::string entity_svg() {
  std::string svg = "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [<!ENTITY big \"" + std::string(50'000, 'x') +
                    "\">]>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\"><text>";
  for (int i = 0; i < 20'000; ++i) svg += "&big;";
  return svg + "</text></svg>";
}

// Filters stacked on each other's results, each asking for an endless number of octaves of
// noise over the whole picture: 260 bytes that would keep a processor busy for hours.
std::string stacked_filter_svg() {
  return R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="500" height="500"><filter id="f">)svg"
         R"svg(<feTurbulence baseFrequency="0.01" numOctaves="100000"/></filter><g filter="url(#f)">)svg"
         R"svg(<rect width="500" height="500" filter="url(#f)"/></g></svg>)svg";
}

std::string render_error(const test::TempAppData& app_data, const std::string& svg) {
  const std::string input = app_data.data_home() + "/hostile.svg";
  test::write_file(input, svg);
  auto answer = route("file.svg_to_png", {{"input_file", input}, {"output_file", app_data.data_home() + "/out.png"}});
  EXPECT_FALSE(answer.ok());
  EXPECT_FALSE(std::filesystem::exists(app_data.data_home() + "/out.png"));
  return answer.ok() ? std::string() : answer.message();
}

TEST(SvgLimits, EntityExpansionEndsWithTheMemoryLimit) {
  test::TempAppData app_data;
  test::MemoryLimit limit(uint64_t{1} << 30);
  const std::string error = render_error(app_data, entity_svg());
  if (test::MemoryLimit::applies()) {
    EXPECT_EQ(error, SVG_MEMORY_LIMIT_ERROR);
  } else {
    // Under AddressSanitizer the helper's memory is watched more loosely and slowly, so
    // the processor-time limit may come first.
    EXPECT_TRUE(error == SVG_MEMORY_LIMIT_ERROR || error == SVG_TIME_LIMIT_ERROR) << error;
  }
}

TEST(SvgLimits, StackedFiltersEndWithTheTimeLimit) {
  test::TempAppData app_data;
  test::MemoryLimit limit(uint64_t{1} << 30);
  EXPECT_EQ(render_error(app_data, stacked_filter_svg()), SVG_TIME_LIMIT_ERROR);
}

TEST(SvgLimits, TheProcessAnswersTheNextCallAfterAHostileDocument) {
  test::TempAppData app_data;
  test::write_file(app_data.data_home() + "/hostile.svg", entity_svg());
  test::write_file(app_data.data_home() + "/fine.svg",
                   R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="4"><rect width="8" height="4"/></svg>)");
  const auto call = [&](const char* name) {
    return to_compact_text(Json{{"input_file", app_data.data_home() + "/" + name + ".svg"},
                                {"output_file", app_data.data_home() + "/" + name + ".png"}});
  };
  auto run = test::run_invoke({"action_call", "file.svg_to_png", call("hostile"), "--", "action_call",
                               "file.svg_to_png", call("fine")});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out.rfind("ERR: SVG rendering stopped: it exceeded its ", 0), 0u) << run.out;
  auto decoded = decode_image_bytes(test::read_file(app_data.data_home() + "/fine.png"), "png");
  ASSERT_TRUE(decoded.ok()) << decoded.message();
  EXPECT_EQ(decoded->width, 8u);
}

// The system's own wallpapers and icons when installed, else the repository's drawings.
std::vector<std::string> real_illustrations() {
  std::vector<std::string> found;
  for (const char* path : {"/usr/share/desktop-base/homeworld-theme/lockscreen/contents/images/3840x2160.svg",
                           "/usr/share/desktop-base/homeworld-theme/lockscreen/contents/images/1920x1200.svg",
                           "/usr/share/icons/desktop-base/scalable/emblems/emblem-debian.svg"}) {
    if (std::filesystem::is_regular_file(path)) found.push_back(path);
  }
  return found;
}

// A wallpaper-sized drawing with a gradient and a blur over the whole picture.
constexpr const char* WALLPAPER = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="3840" height="2160">
<defs><linearGradient id="g"><stop offset="0" stop-color="#123"/><stop offset="1" stop-color="#9ab"/></linearGradient>
<filter id="b"><feGaussianBlur stdDeviation="40"/></filter></defs>
<rect width="3840" height="2160" fill="url(#g)"/>
<circle cx="1900" cy="1000" r="700" fill="#fd4" filter="url(#b)"/></svg>)svg";

TEST(SvgLimits, RealIllustrationsStillRender) {
  test::TempDir dir;
  test::write_file(dir / "wallpaper.svg", WALLPAPER);
  auto files = real_illustrations();
  files.push_back(dir / "wallpaper.svg");
  for (const auto& file : files) {
    auto answer = route("file.svg_to_png", {{"input_file", file}, {"output_file", dir / "out.png"}});
    ASSERT_TRUE(answer.ok()) << file << ": " << answer.message();
    auto decoded = decode_image_bytes(test::read_file(dir / "out.png"), "png");
    ASSERT_TRUE(decoded.ok()) << file << ": " << decoded.message();
    EXPECT_GT(decoded->width, 0u) << file;
  }
}

}  // namespace
}  // namespace trevanquil
