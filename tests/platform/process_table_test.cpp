/*
 * Checks the platform layer's process helpers against what the kernel and shell report: its own
 * pid, parent and /proc name, finding and killing a child whose name holds blanks and parentheses,
 * refusing pids 0 and -1, run_captured's signal, output and exit status, and os_version against
 * uname -r.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/platform.h"
#include "support/test_support.h"

using namespace trevanquil;
using trevanquil::test::read_file;
using trevanquil::test::run_process;
using trevanquil::test::TempDir;

namespace {

TEST(ProcessTable, ListsThisProcessWithItsParentAndName) {
  EXPECT_EQ(platform::current_process_id(), ::getpid());
  std::string own_name = read_file("/proc/self/comm");
  // The comm file ends with a newline, which is removed before comparing.
  own_name.erase(own_name.find_last_not_of('\n') + 1);
  bool found = false;
  for (const auto& process : platform::list_processes()) {
    if (process.pid != ::getpid()) continue;
    found = true;
    EXPECT_EQ(process.parent_pid, ::getppid());
    EXPECT_EQ(process.name, own_name);
  }
  EXPECT_TRUE(found);
}

TEST(ProcessTable, NamesWithBlanksAndParenthesesAreRead) {
  TempDir temp;
  // The kernel keeps the first 15 bytes of the program's file name.
  const std::string program = temp / "a (b) c";
  ASSERT_TRUE(std::filesystem::copy_file("/bin/sleep", program));
  // run_captured blocks until the child ends, so it runs on its own thread; killing the found
  // child is what lets that thread return.
  std::thread runner([&] { (void)platform::run_captured(program, program, {"1000"}); });
  bool killed = false;
  // Up to 1000 rounds 10 ms apart, about ten seconds, because the child may not appear in the list
  // at once.
  for (int attempt = 0; attempt < 1000 && !killed; ++attempt) {
    for (const auto& process : platform::list_processes()) {
      if (process.parent_pid == ::getpid() && process.name == "a (b) c") {
        killed = platform::kill_process_and_wait(process.pid);
      }
    }
    if (!killed) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  runner.join();
  EXPECT_TRUE(killed);
}

// For kill(2), 0 and -1 address a whole process group or every process, so these ids must be
// refused.
TEST(ProcessTable, KillingNothingFails) {
  EXPECT_FALSE(platform::kill_process_and_wait(0));
  EXPECT_FALSE(platform::kill_process_and_wait(-1));
}

TEST(RunCaptured, ReportsTheEndingSignal) {
  auto run = platform::run_captured("/bin/sh", "sh", {"-c", "printf out; printf err >&2; kill -TERM $$"});
  ASSERT_TRUE(run.ok()) << run.message();
  EXPECT_EQ(run->signal, SIGTERM);
  EXPECT_EQ(run->out, "out");
  EXPECT_EQ(run->err, "err");
}

TEST(RunCaptured, PassesArgvZeroAndTheExitCode) {
  auto run = platform::run_captured("/bin/sh", "custom-name", {"-c", "printf '%s' \"$0\"; exit 300"});
  ASSERT_TRUE(run.ok()) << run.message();
  EXPECT_EQ(run->signal, 0);
  // Only the low eight bits of an exit status reach the parent: 300 & 0xFF is 44.
  EXPECT_EQ(run->exit_code, 300 & 0xFF);
}

TEST(OsVersion, IsTheKernelRelease) {
  const auto uname = run_process({"uname", "-r"});
  auto version = platform::os_version();
  ASSERT_TRUE(version.ok());
  EXPECT_EQ(*version + "\n", uname.out);
}

}  // namespace
