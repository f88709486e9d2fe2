/*
 * Checks how parse_file_conversion_params reads a JSON request into input and output file names
 * and their lower-cased extensions, and the debug line it logs after parsing. PARSE_CASES covers
 * the alternate keys input_path and output_path, missing, empty and wrongly typed values, a
 * non-object request and extension edge cases. Every accepted row is a single-file conversion with
 * no output folder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/file_conversion_params.h"
#include "support/log_capture.h"

using namespace trevanquil;

namespace {

// One row: the request text, the exact error or nullptr, and for accepted rows the expected input
// file and both extensions; the defaulted fields are unused when an error is expected.
struct ParseCase {
  const char* params;  // JSON text
  const char* error;   // nullptr: parsed
  const char* input_file = "";
  const char* src_ext = "";
  const char* target_ext = "";
};

// A null input_file falls back to input_path, but an empty one is its own error; output_path
// stands in for output_file; a wrongly typed input_path is reported before the missing output. The
// extension is the part after the last dot, lower-cased with Unicode (ÄPNG to äpng); .gitignore, a
// trailing dot and a dot only in a folder name all give an empty one.
const std::vector<ParseCase> PARSE_CASES = {
    {R"({"input_file":null,"input_path":"/p/a.png","output_file":"/p/b.svg"})", nullptr, "/p/a.png", "png", "svg"},
    {R"({"input_file":"","input_path":"/p/a.png","output_file":"b"})", "Missing value for parameter: input_file"},
    {R"({"input_path":3,"output_file":"b"})", "Invalid parameter: input_path"},
    {R"({"output_file":"b"})", "Missing parameter: input_file"},
    {R"({"input_file":"a.png"})", "Missing parameter: output_file"},
    {R"({"input_file":"a.png","output_path":true})", "Invalid parameter: output_path"},
    {R"([])", "Missing parameter: input_file"},
    {R"({"input_file":"photo.JPG","output_path":"out.Svg"})", nullptr, "photo.JPG", "jpg", "svg"},
    {R"({"input_file":"archive.tar.gz","output_file":"x/README"})", nullptr, "archive.tar.gz", "gz", ""},
    {R"({"input_file":".gitignore","output_file":"a."})", nullptr, ".gitignore", "", ""},
    {R"({"input_file":"d.x/README","output_file":"BILD.ÄPNG"})", nullptr, "d.x/README", "", "äpng"},
};

TEST(FileConversionParams, ReadsBothFilesAndTheirExtensions) {
  for (const auto& c : PARSE_CASES) {
    auto parsed = parse_file_conversion_params(Json::parse(c.params));
    if (c.error) {
      ASSERT_FALSE(parsed.ok()) << c.params;
      EXPECT_EQ(parsed.message(), c.error) << c.params;
      continue;
    }
    ASSERT_TRUE(parsed.ok()) << c.params << ": " << parsed.message();
    EXPECT_EQ(parsed->input_file, c.input_file);
    EXPECT_EQ(parsed->src_ext, c.src_ext) << c.params;
    EXPECT_EQ(parsed->target_ext, c.target_ext) << c.params;
    EXPECT_EQ(parsed->actual_output_file, parsed->output_file);
    EXPECT_FALSE(parsed->is_bulk);
    EXPECT_EQ(parsed->output_dir, "");
  }
}

// Each string field is quoted with backslash escapes, so a backslash, a quote and a tab in the
// names show as \\, \" and \t, and the fields appear in a fixed order with is_bulk second.
TEST(FileConversionParams, DebugLineShowsEveryFieldEscaped) {
  test::LogCapture capture;
  auto parsed = parse_file_conversion_params(Json{{"input_file", "C:\\in \"a\".PNG"}, {"output_file", "o\tb.webp"}});
  ASSERT_TRUE(parsed.ok());
  EXPECT_TRUE(capture.has(
      R"(DEBUG Parsed FileConversionParams: FileConversionParams { input_file: "C:\\in \"a\".PNG", is_bulk: false, )"
      R"(output_file: "o\tb.webp", output_dir: "", src_ext: "png", target_ext: "webp", actual_output_file: "o\tb.webp" })"));
}

}  // namespace
