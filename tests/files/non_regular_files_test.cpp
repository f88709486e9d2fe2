// Commands that read a whole file, given a device or a named pipe: each answers a clear
// error at once (no read until memory runs out, no open that waits for a writer) and the
// process goes on answering.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include "lib/json.h"
#include "support/test_support.h"

using namespace trevanquil::test;
using trevanquil::Json;
namespace fs = std::filesystem;

namespace {

// Splits on newlines. getline gives no empty last element for a trailing newline, so each answer
// line is one element.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Links with the extensions the commands expect, all leading to `target`.
void link_names(const TempDir& temp, const std::string& stem, const std::string& target) {
  for (const char* ext : {"png", "svg", "jpg", "zip", "bin"}) fs::create_symlink(target, temp / (stem + "." + ext));
}

// Each stem's links lead either to an endless device or to a pipe with no writer. The environment
// points the data and home folders into the temporary folder for the child process.
TEST(NonRegularFiles, WholeFileReadersRefuseDevicesAndPipesAndTheProcessAnswersOn) {
  TempDir temp;
  ASSERT_EQ(::mkfifo((temp / "fifo").c_str(), 0600), 0);
  link_names(temp, "zero", "/dev/zero");
  link_names(temp, "pipe", temp / "fifo");
  const std::vector<std::string> env = {"XDG_DATA_HOME=" + (temp / "data"), "HOME=" + (temp / "home")};

  for (const std::string stem : {"zero", "pipe"}) {
    const std::string base = temp / stem;
    const struct {
      std::string command;
      Json params;
      std::string error;
    } cases[] = {
        {"file.read", {{"input_file", base + ".bin"}, {"format", "bytes"}}, "File not found: '" + base + ".bin'"},
        {"file.exif.get", {{"input_file", base + ".jpg"}, {"tags", Json::array()}},
         "Not a regular file: \"" + base + ".jpg\""},
        {"file.svg_to_png", {{"input_file", base + ".svg"}, {"output_file", temp / "out.png"}},
         "Not a regular file: \"" + base + ".svg\""},
        {"file.image.png_optimize", {{"input_file", base + ".png"}, {"output_file", temp / "small.png"}},
         "Not a regular file: \"" + base + ".png\""},
        {"file.copy", {{"input_file", base + ".bin"}, {"output_file", temp / "copy.bin"}},
         "Not a regular file: \"" + base + ".bin\""},
        {"file.binary.split", {{"input_file", base + ".bin"}, {"chunk_size", 4096}, {"output_dir", temp / "parts"}},
         "Not a file"},
        {"zip.unzip_file", {{"input_file", base + ".zip"}, {"output_dir", temp / "unzipped"}},
         "Failed to open file \"" + base + ".zip\": Not a regular file: \"" + base + ".zip\""},
    };
    // All commands run in one invocation, separated by "--", and end with path.exists. A command
    // that hung or crashed would cut the output short, so the line count and that last answer show
    // the process kept answering.
    std::vector<std::string> args;
    for (const auto& c : cases) {
      args.insert(args.end(), {"file_function_command_invoke", c.command, c.params.dump(), "--"});
    }
    args.insert(args.end(), {"file_function_command_invoke", "path.exists", Json{{"path", temp.path()}}.dump()});
    auto run = run_invoke_bounded(args, env);
    const auto lines = lines_of(run.out);
    // There is one line per case plus the final answer, and refusals are printed as ERR: followed
    // by the message.
    ASSERT_EQ(lines.size(), std::size(cases) + 1) << run.out << run.err;
    for (size_t i = 0; i < std::size(cases); ++i) {
      EXPECT_EQ(lines[i], "ERR: " + cases[i].error) << cases[i].command << " on " << stem;
    }
    EXPECT_EQ(Json::parse(lines.back())["content"], true);
    EXPECT_EQ(run.exit_code, 0);
  }
  // The refused copy and the refused conversion created no output files.
  EXPECT_FALSE(fs::exists(temp / "copy.bin"));
  EXPECT_FALSE(fs::exists(temp / "out.png"));
}

}  // namespace
