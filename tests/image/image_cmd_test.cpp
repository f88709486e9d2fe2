// The two SVG commands, through the handlers and through the invoke harness.
#include "commands/image_cmd.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "image/image_decode.h"
#include "lib/json.h"
#include "support/test_support.h"

namespace trevanquil {
namespace {

// A 100 x 50 picture with nothing drawn.
const std::string SVG_100_BY_50 = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50"/>)";

// Width alone leaves height at 50, and the reverse holds for height. Text, negative, fractional,
// exponent, null and boolean values are all ignored. 4294967297 (2^32 + 1) gives 1, as if only its
// low 32 bits were kept. 18446744073709551616 (2^64) is ignored.
TEST(ImageSvgToPng, SizeParametersAreReadAsTheCommandSays) {
  const struct {
    const char* params_tail;  // appended after the svg member
    uint32_t width, height;
  } cases[] = {
      {"", 100, 50},
      {R"(,"width":200)", 200, 50},
      {R"(,"width":200,"height":300)", 200, 300},
      {R"(,"width":"512")", 100, 50},
      {R"(,"width":-5)", 100, 50},
      {R"(,"width":512.0)", 100, 50},
      {R"(,"width":1e3)", 100, 50},
      {R"(,"width":null,"height":true)", 100, 50},
      {R"(,"width":4294967297)", 1, 50},
      {R"(,"width":18446744073709551616)", 100, 50},
  };
  for (const auto& c : cases) {
    // dump() quotes and escapes the SVG text, so its own quotes survive inside the JSON.
    const Json params = parse_json_text(R"({"svg":)" + Json(SVG_100_BY_50).dump() + c.params_tail + "}").value();
    auto answer = image_svg_to_png(params);
    ASSERT_TRUE(answer) << c.params_tail << ": " << answer.message();
    EXPECT_EQ(answer->status, "ok");
    const Json content = command_content(*answer);
    EXPECT_EQ(content["width"], c.width) << c.params_tail;
    EXPECT_EQ(content["height"], c.height) << c.params_tail;
    std::string png;
    // `data` is a JSON array of byte values; each becomes one char of the PNG file again.
    for (const auto& byte : content["data"]) png += static_cast<char>(byte.get<int>());
    auto decoded = decode_image_bytes(png, "png");
    ASSERT_TRUE(decoded) << decoded.message();
    EXPECT_EQ(decoded->width, c.width);
    EXPECT_EQ(decoded->height, c.height);
  }
}

TEST(ImageSvgToPng, SvgMustBeAText) {
  // A non-text value, a missing member, params that are not an object, and a differently cased key
  // all give the same text.
  for (const char* params : {R"({"svg":5})", R"({"svg":null})", R"({})", R"([])", R"("svg")", R"({"SVG":"<svg/>"})"}) {
    auto answer = image_svg_to_png(parse_json_text(params).value());
    ASSERT_FALSE(answer) << params;
    EXPECT_EQ(answer.message(), "Missing 'svg' parameter");
  }
  // An empty text passes the parameter check and fails in the SVG parser instead.
  auto empty = image_svg_to_png(parse_json_text(R"({"svg":""})").value());
  ASSERT_FALSE(empty);
  EXPECT_EQ(empty.message().rfind("SVG data parsing failed cause ", 0), 0u) << empty.message();
}

// Height alone is given: the width stays 100 rather than being scaled with it, the content is
// null, and the path comes back in output_paths.
TEST(FileSvgToPng, WritesTheFileAndAnswersItsPath) {
  test::TempDir dir;
  test::write_file(dir / "in.svg", SVG_100_BY_50);
  const Json params{{"input_file", dir / "in.svg"}, {"output_file", dir / "out.png"}, {"height", 10}};
  auto answer = file_svg_to_png(params);
  ASSERT_TRUE(answer) << answer.message();
  EXPECT_EQ(answer->output_paths, std::vector<std::string>{dir / "out.png"});
  EXPECT_TRUE(answer->content.is_null());
  auto decoded = decode_image_bytes(test::read_file(dir / "out.png"), "png");
  ASSERT_TRUE(decoded) << decoded.message();
  EXPECT_EQ(decoded->width, 100u);
  EXPECT_EQ(decoded->height, 10u);
}

// Each text is a prefix, checked with rfind(..., 0) == 0. The Latin-1 file holds the byte 0xE9,
// which is not valid UTF-8.
TEST(FileSvgToPng, FailuresAndTheirTexts) {
  test::TempDir dir;
  test::write_file(dir / "in.svg", SVG_100_BY_50);
  test::write_file(dir / "latin1.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><title>\xe9</title></svg>");
  test::write_file(dir / "bad.svg", "not svg at all");
  const struct {
    Json params;
    std::string message;  // a prefix
  } cases[] = {
      {Json{{"input_path", dir / "in.svg"}, {"output_file", dir / "o.png"}}, "Missing parameter: input_file"},
      {Json{{"input_file", dir / "in.svg"}, {"output_path", dir / "o.png"}}, "Missing parameter: output_file"},
      {Json{{"input_file", ""}, {"output_file", dir / "o.png"}}, "Missing value for parameter: input_file"},
      {Json{{"input_file", 3}, {"output_file", dir / "o.png"}}, "Invalid parameter: input_file"},
      {Json{{"input_file", dir / "none.svg"}, {"output_file", dir / "o.png"}}, "No such file or directory (os error 2)"},
      {Json{{"input_file", dir / "latin1.svg"}, {"output_file", dir / "o.png"}}, "stream did not contain valid UTF-8"},
      {Json{{"input_file", dir / "bad.svg"}, {"output_file", dir / "o.png"}}, "SVG data parsing failed cause "},
      {Json{{"input_file", dir / "in.svg"}, {"output_file", dir / "missing/o.png"}}, "No such file or directory (os error 2)"},
  };
  for (const auto& c : cases) {
    auto answer = file_svg_to_png(c.params);
    ASSERT_FALSE(answer) << c.params.dump();
    EXPECT_EQ(answer.message().rfind(c.message, 0), 0u) << c.params.dump() << ": " << answer.message();
  }
  // Nothing was written, and no folder was made for the missing one.
  EXPECT_FALSE(std::filesystem::exists(dir / "o.png"));
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

// Three calls separated by "--": the success prints its answer as one JSON line, and each failure
// prints an "ERR: " line, in call order.
TEST(SvgCommandsThroughTheHarness, AnswersAsTheInterfaceSeesThem) {
  test::TempAppData app_data;
  const std::string params = R"({"svg":)" + Json(SVG_100_BY_50).dump() + R"(,"width":200})";
  auto out = test::run_invoke({"action_call", "image.svg_to_png", params, "--", "action_call", "image.svg_to_png",
                               R"({"svg":5})", "--", "action_call", "file.svg_to_png", R"({"input_path":"a.svg"})"});
  const auto first_end = out.out.find('\n');
  ASSERT_NE(first_end, std::string::npos) << out.out << out.err;
  const Json answer = parse_json_text(out.out.substr(0, first_end)).value();
  // The data array starts with the 8-byte PNG signature.
  EXPECT_EQ(answer["content"].dump().rfind(R"({"data":[137,80,78,71,13,10,26,10,)", 0), 0u);
  EXPECT_EQ(answer["content"]["height"], 50);
  EXPECT_EQ(answer["content"]["width"], 200);
  EXPECT_EQ(out.out.substr(first_end + 1), "ERR: Missing 'svg' parameter\nERR: Missing parameter: input_file\n");
}

}  // namespace
}  // namespace trevanquil
