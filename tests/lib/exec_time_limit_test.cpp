#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "lib/exec.h"
#include "support/test_support.h"

using namespace trevanquil;
using trevanquil::test::TempDir;

namespace {

std::string script(const TempDir& dir, const std::string& name, const std::string& body) {
  const std::string path = dir / name;
  test::write_file(path, "#!/bin/sh\n" + body + "\n");
  ::chmod(path.c_str(), 0755);
  return path;
}

bool process_gone(int pid) {
  // The killed process is reaped by whoever inherits it, which may take a while on a loaded
  // machine; the answer comes as soon as it is gone.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    if (::kill(pid, 0) != 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST(ExecCommandWithin, AnswersLikeExecCommandWhenTheProgramEndsInTime) {
  TempDir dir;
  const auto ok = exec_command_within(script(dir, "ok.sh", "echo '  v1.2 '"), {}, std::chrono::seconds(30));
  EXPECT_FALSE(ok.timed_out);
  ASSERT_TRUE(ok.output.ok());
  EXPECT_EQ(*ok.output, "v1.2");

  const auto failed = exec_command_within(script(dir, "bad.sh", "echo oops >&2; exit 2"), {"-v"}, std::chrono::seconds(30));
  EXPECT_FALSE(failed.timed_out);
  ASSERT_FALSE(failed.output.ok());
  EXPECT_EQ(failed.output.message(), "oops");

  const auto missing = exec_command_within(dir / "none", {}, std::chrono::seconds(30));
  EXPECT_FALSE(missing.timed_out);
  EXPECT_FALSE(missing.output.ok());
}

TEST(ExecCommandWithin, EndsAHungProgramAndTheProgramsItStarted) {
  TempDir dir;
  const std::string pid_file = dir / "child.pid";
  // The background child keeps the output pipes open after its parent would be gone. Its pid
  // file appears whole (renamed into place) once the child runs; a limit that ends the script
  // before that is too short for this machine, so the next round allows longer.
  const std::string hang = script(dir, "hang.sh",
                                  "sleep 600 &\necho $! > '" + pid_file + ".part'\nmv '" + pid_file + ".part' '" +
                                      pid_file + "'\nsleep 600");
  for (const int limit_ms : {300, 1000, 3000, 10000, 30000}) {
    const auto hung = exec_command_within(hang, {}, std::chrono::milliseconds(limit_ms));
    EXPECT_TRUE(hung.timed_out);
    ASSERT_FALSE(hung.output.ok());
    EXPECT_EQ(hung.output.message(), "program did not end within " + std::to_string(limit_ms) + " ms");
    if (!std::filesystem::exists(pid_file)) continue;
    const int child = std::stoi(test::read_file(pid_file));
    EXPECT_TRUE(process_gone(child));
    return;
  }
  FAIL() << "the script never started its background child";
}

}  // namespace
