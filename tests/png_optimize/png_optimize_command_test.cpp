// "file.image.png_optimize" through the invoke harness, as worker code reaches it.
#include <gtest/gtest.h>

#include <filesystem>

#include "lib/json.h"
#include "png_lossless_check.h"
#include "png_test_files.h"
#include "support/test_support.h"

using namespace trevanquil;
using namespace trevanquil::test;

namespace {

// Runs the harness with the command name and the parameters as JSON text, returning its exit code
// and output.
ProcessOutput optimize_command(const Json& params) {
  return run_invoke({"file_function_command_invoke", "file.image.png_optimize", params.dump()});
}

// The harness's answer is the first line of stdout; anything after it is ignored.
std::string first_line(const std::string& text) { return text.substr(0, text.find('\n')); }

class PngOptimizeCommand : public ::testing::Test {
 protected:
  // Each test gets a fresh copy of the fixture with text and private chunks as photo.png, so
  // in-place runs do not affect other tests.
  void SetUp() override {
    const auto fixtures = make_png_fixtures(folder_ / "fixtures");
    input_ = folder_ / "photo.png";
    std::filesystem::copy_file(folder_ / "fixtures/text_and_private_chunks.png", input_);
  }
  TempAppData app_data_;
  TempDir folder_;
  std::string input_;
};

TEST_F(PngOptimizeCommand, AnswersTheWrittenPathInOutputPathsAndContent) {
  const std::string output = folder_ / "small.png";
  // Uses the input_file and output_file names; the next test uses the input_path and output_path
  // aliases.
  const auto answer = optimize_command({{"input_file", input_}, {"output_file", output}});
  ASSERT_EQ(answer.exit_code, 0) << answer.err;
  const Json result = Json::parse(first_line(answer.out));
  EXPECT_EQ(result["status"], "ok");
  EXPECT_EQ(result["message"], "");
  EXPECT_EQ(result["output_paths"], Json::array({output}));
  EXPECT_EQ(result["content"], output);
  expect_lossless(read_file(input_), read_file(output));
}

TEST_F(PngOptimizeCommand, SamePathUnderTheAliasesOptimisesInPlace) {
  const std::string original = read_file(input_);
  const auto answer = optimize_command({{"input_path", input_}, {"output_path", input_}});
  ASSERT_EQ(answer.exit_code, 0) << answer.err;
  EXPECT_EQ(Json::parse(first_line(answer.out))["output_paths"], Json::array({input_}));
  // A smaller file proves the input was actually rewritten in place, not left as it was.
  EXPECT_LT(read_file(input_).size(), original.size());
  expect_lossless(original, read_file(input_));
}

TEST_F(PngOptimizeCommand, ErrorsPassUnchanged) {
  const std::string jpeg = folder_ / "image.png";
  // A JPEG signature under a .png name; the length 11 is given because the bytes contain nulls.
  write_file(jpeg, std::string("\xff\xd8\xff\xe0\0\x10JFIF\0", 11) + std::string(100, 'x'));
  struct Case {
    Json params;
    std::string answer;
  } cases[] = {
      {{{"input_file", jpeg}, {"output_file", folder_ / "out.png"}}, "ERR: Invalid PNG header detected"},
      {{{"input_file", input_}}, "ERR: Missing parameter: output_file"},
      {{{"output_file", input_}}, "ERR: Missing parameter: input_file"},
      {{{"input_file", input_}, {"output_file", folder_ / "no/such/folder.png"}},
       "ERR: Failed to write the output file: No such file or directory (os error 2)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params.dump());
    const auto answer = optimize_command(c.params);
    // Each failure exits with 1 and puts "ERR: " and the optimiser's message on the first line.
    EXPECT_EQ(answer.exit_code, 1);
    EXPECT_EQ(first_line(answer.out), c.answer);
  }
  // None of the failing cases may leave out.png behind, including the one with a bad header.
  EXPECT_FALSE(std::filesystem::exists(folder_ / "out.png"));
}

}  // namespace
