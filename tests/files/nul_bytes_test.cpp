// A NUL byte inside a path, address or argument text: the system would read only the
// part before it, so every command refuses the text instead of cutting it short.

#include <gtest/gtest.h>

#include <filesystem>

#include "command_calls.h"
#include "platform/platform.h"
#include "support/test_support.h"

using namespace trevanquil;
using namespace trevanquil::test;
namespace fs = std::filesystem;

namespace {

// The NUL is added as std::string(1, '\0') because a string literal or char pointer would end at
// it and drop the rest.
std::string with_nul(const std::string& before, const std::string& after) { return before + std::string(1, '\0') + after; }

// cut is a.txt followed by a NUL and .png, so a command that stopped at the NUL would act on
// a.txt. Each refusal names the parameter in backticks. In arrays any element is checked, as the
// second element of paths shows. URLs, header values and header names are refused with their own
// messages. The checks after the loop show a.txt unchanged and neither a.txt.png nor out created.
TEST(NulBytes, EveryCommandTakingAPathRefusesTheText) {
  TempAppData app_data;
  TempDir temp;
  const std::string kept = temp / "a.txt";
  write_file(kept, "a");
  const std::string cut = with_nul(kept, ".png");
  const struct {
    std::string command;
    Json params;
    std::string error;
  } cases[] = {
      {"path.exists", {{"path", cut}}, "`path` holds a NUL byte"},
      {"path.read", {{"path", cut}}, "`path` holds a NUL byte"},
      {"file.read", {{"input_file", cut}, {"format", "text"}}, "`input_file` holds a NUL byte"},
      {"file.copy", {{"input_file", kept}, {"output_file", cut}}, "`output_file` holds a NUL byte"},
      {"file.rename", {{"input_file", kept}, {"output_file", cut}}, "`output_file` holds a NUL byte"},
      {"file.write", {{"output_file", cut}, {"content", "b"}}, "`output_file` holds a NUL byte"},
      {"path.delete", {{"input_paths", {cut}}}, "`input_paths` holds a NUL byte"},
      {"path.delete", {{"paths", {"", cut}}}, "`paths` holds a NUL byte"},
      {"path.locate", {{"input_paths", {cut}}}, "`input_paths` holds a NUL byte"},
      {"path.parse_for_task", {{"input_paths", {cut}}}, "`input_paths` holds a NUL byte"},
      {"file.count_files", {{"input_paths", {cut}}}, "`input_paths` holds a NUL byte"},
      {"files.clear", {{"input_paths", {cut}}}, "`input_paths` holds a NUL byte"},
      {"path.join", {{"parts", {temp.path(), cut}}}, "`parts` holds a NUL byte"},
      {"path.relative.with_home_dir", {{"input_paths", {cut}}}, "`input_paths` holds a NUL byte"},
      {"path.new_temp_file_path", {{"dir", cut}}, "`dir` holds a NUL byte"},
      {"file.binary.join", {{"input_file", kept + ".001"}, {"output_file", cut}}, "`output_file` holds a NUL byte"},
      {"zip.unzip_file", {{"input_file", kept}, {"output_dir", cut}}, "`output_dir` holds a NUL byte"},
      {"url.open", {{"url", with_nul("https://example.org/", "evil")}}, "invalid URL: it holds a NUL byte"},
      {"http.download_file", {{"url", with_nul("http://127.0.0.1:9/", "x")}, {"output_file", temp / "out"}},
       "invalid URL: it holds a NUL byte"},
      {"http.download_file",
       {{"url", "http://127.0.0.1:9/x"}, {"output_file", temp / "out2"}, {"headers", {{"X-Test", with_nul("a", "b")}}}},
       "failed to parse header value"},
      {"http.download_file",
       {{"url", "http://127.0.0.1:9/x"}, {"output_file", temp / "out2"}, {"headers", {{with_nul("X", "Y"), "a"}}}},
       "invalid HTTP header name"},
  };
  for (const auto& c : cases) EXPECT_EQ(call_error(c.command, c.params), c.error) << c.command << " " << c.params.dump();
  EXPECT_EQ(read_file(kept), "a");
  EXPECT_FALSE(fs::exists(temp / "a.txt.png"));
  EXPECT_FALSE(fs::exists(temp / "out"));
}

// Cut at the NUL, each argument list would still run touch on the marker through the shell. The
// marker's absence after the refusals therefore shows no shell was started. A NUL in the program
// path is refused with the same message as one in an argument.
TEST(NulBytes, ProgramArgumentsHoldingOneAreRefusedBeforeTheStart) {
  TempDir temp;
  const std::string marker = temp / "ran";
  const std::vector<std::vector<std::string>> argument_lists = {
      {"-c", with_nul("touch " + marker, "; rm -rf /nothing")},
      {with_nul("-c", "x"), "touch " + marker},
  };
  for (const auto& args : argument_lists) {
    auto run = platform::run_captured("/bin/sh", "sh", args);
    ASSERT_FALSE(run.ok());
    EXPECT_EQ(run.message(), "A program argument holds a NUL byte");
  }
  auto by_path = platform::run_captured(with_nul("/bin/sh", "x"), "sh", {"-c", "touch " + marker});
  ASSERT_FALSE(by_path.ok());
  EXPECT_EQ(by_path.message(), "A program argument holds a NUL byte");
  EXPECT_FALSE(fs::exists(marker));
}

}  // namespace
