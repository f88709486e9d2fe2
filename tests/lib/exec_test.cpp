#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "lib/app_dirs.h"
#include "lib/exec.h"
#include "log/log.h"
#include "platform/platform.h"
#include "support/test_programs.h"
#include "support/test_support.h"

using namespace trevanquil;
using trevanquil::test::LogCapture;
using trevanquil::test::ScopedEnv;
using trevanquil::test::write_script;
using trevanquil::test::TempDir;
using trevanquil::test::write_file;

namespace {

// The working folder changed for one test and put back afterwards.
class ScopedWorkingDir {
 public:
  explicit ScopedWorkingDir(const std::string& path) : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
  }
  ~ScopedWorkingDir() { std::filesystem::current_path(old_); }

 private:
  std::filesystem::path old_;
};

TEST(ExecCommand, SuccessAnswersTrimmedDecodedOutput) {
  TempDir temp;
  struct OutputCase {
    std::string printf_format;
    std::string expected;
  };
  const OutputCase cases[] = {
      {"'  hello\\r\\n'", "hello"},
      {"'\\343\\200\\200 hi \\302\\240\\n'", "hi"},           // ideographic space, no-break space
      {"'caf\\351\\n'", "caf\xEF\xBF\xBD"},                 // a Latin-1 byte becomes U+FFFD
      {"'a\\n\\nb\\n'", "a\n\nb"},
      {"''", ""},
  };
  for (const auto& c : cases) {
    const std::string script = write_script(temp / "out.sh", "printf " + c.printf_format + "\necho ignored >&2");
    auto answer = exec_command(script, {});
    ASSERT_TRUE(answer.ok()) << c.printf_format << ": " << answer.message();
    EXPECT_EQ(*answer, c.expected) << c.printf_format;
  }
}

TEST(ExecCommand, FailureAnswersTrimmedErrorOutputEvenWhenEmpty) {
  TempDir temp;
  LogCapture capture;
  auto silent = exec_command(write_script(temp / "silent.sh", "exit 1"), {});
  ASSERT_FALSE(silent.ok());
  EXPECT_EQ(silent.message(), "");
  EXPECT_TRUE(capture.has("ERROR exec command failed: "));

  auto noisy = exec_command(write_script(temp / "noisy.sh", "echo out; printf '  bad thing \\n' >&2; exit 7"), {});
  ASSERT_FALSE(noisy.ok());
  EXPECT_EQ(noisy.message(), "bad thing");
  EXPECT_TRUE(capture.has("ERROR exec command failed: bad thing"));
}

TEST(ExecCommand, ErrorOutputWithExitZeroIsSuccess) {
  TempDir temp;
  auto answer = exec_command(write_script(temp / "warn.sh", "echo warning >&2"), {});
  ASSERT_TRUE(answer.ok());
  EXPECT_EQ(*answer, "");
}

TEST(ExecCommand, LogsTheCallAndItsOutcome) {
  TempDir temp;
  LogCapture capture;
  const std::string script = write_script(temp / "say.sh", "printf '%s' \"$1\"");
  ASSERT_TRUE(exec_command(script, {"a \"q\"", ""}).ok());
  EXPECT_TRUE(capture.has("DEBUG exec command: " + script + ", args: [\"a \\\"q\\\"\", \"\"]"));
  EXPECT_TRUE(capture.has("DEBUG exec command success: a \"q\""));
}

TEST(ExecCommand, ReadsMegabytesOnBothStreamsWithoutDeadlock) {
  TempDir temp;
  // Standard error fills first: a reader that drains standard output to its end before
  // looking at standard error would wait forever.
  const std::string script = write_script(temp / "flood.sh",
                                          "head -c 4194304 /dev/zero | tr '\\0' e >&2\n"
                                          "head -c 4194304 /dev/zero | tr '\\0' o\n"
                                          "printf ' \\n' >&2\n"
                                          "exit 3");
  auto answer = exec_command(script, {});
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.message().size(), 4194304u);
  EXPECT_EQ(answer.message().find_first_not_of('e'), std::string::npos);
}

TEST(ExecCommand, ArgumentsArriveLiterallyWithoutAShell) {
  TempDir temp;
  ScopedWorkingDir in_temp(temp.path());
  const std::string script = write_script(temp / "args.sh", "for a in \"$@\"; do printf '<%s>' \"$a\"; done");
  auto answer = exec_command(script, {"$(touch pwned)", "a b", "", "'x'", ";", "*", "`id`"});
  ASSERT_TRUE(answer.ok()) << answer.message();
  EXPECT_EQ(*answer, "<$(touch pwned)><a b><><'x'><;><*><`id`>");
  EXPECT_FALSE(std::filesystem::exists(temp / "pwned"));
}

TEST(ExecCommand, StandardInputIsEmpty) {
  auto answer = exec_command("/bin/cat", {});
  ASSERT_TRUE(answer.ok()) << answer.message();
  EXPECT_EQ(*answer, "");
}

TEST(ExecCommand, StartFailuresAnswerTheirText) {
  TempDir temp;
  write_file(temp / "plain.txt", "not a program");
  ScopedEnv path("PATH", temp.path().c_str());
  struct StartCase {
    std::string program;
    std::string message;
  };
  const StartCase cases[] = {
      {"", "program path has no file name"},
      {"some/folder/", "program path has no file name"},
      {"trevanquil-no-such-program", "program not found"},
      {temp / "missing", "No such file or directory (os error 2)"},
      {temp / "plain.txt", "Permission denied (os error 13)"},
      {temp.path(), "Permission denied (os error 13)"},
  };
  for (const auto& c : cases) {
    auto answer = exec_command(c.program, {});
    ASSERT_FALSE(answer.ok()) << c.program;
    EXPECT_EQ(answer.message(), c.message) << c.program;
  }
}

TEST(ExecCommand, ProgramEndedBySignalIsAFailure) {
  TempDir temp;
  auto answer = exec_command(write_script(temp / "crash.sh", "echo dying >&2\nkill -9 $$"), {});
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.message(), "dying");
}

TEST(ExecCommand, ProgramThatNeverExitsEndsWhenItsChildIsKilled) {
  TempDir temp;
  const std::string script = write_script(temp / "forever.sh", "echo waiting >&2\nexec sleep 1000");
  std::atomic<bool> done{false};
  std::thread killer([&] {
    // The child shows up in the process table with this process as its parent, named "sleep"
    // once the script reached its exec.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done && std::chrono::steady_clock::now() < deadline) {
      for (const auto& process : platform::list_processes()) {
        if (process.parent_pid == platform::current_process_id() && process.name == "sleep") {
          EXPECT_TRUE(platform::kill_process_and_wait(process.pid));
          return;
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (done) return;
    // Never seen: end every child of this process anyway, so the test fails now instead of
    // waiting a thousand seconds for the sleep.
    ADD_FAILURE() << "the script's sleep never appeared in the process table";
    for (const auto& process : platform::list_processes()) {
      if (process.parent_pid == platform::current_process_id()) platform::kill_child_and_wait(process.pid);
    }
  });
  auto answer = exec_command(script, {});
  done = true;
  killer.join();
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.message(), "waiting");
}

TEST(ResolveProgram, BareNameComesFromTheExecutablesFolderBeforePath) {
  TempDir temp;
  auto exe_dir = get_exe_dir();
  ASSERT_TRUE(exe_dir.ok());
  const std::string name = "trevanquil-probe-" + std::to_string(::getpid());
  const std::string beside_exe = write_script(*exe_dir + "/" + name, "echo beside-exe");
  write_script(temp / name, "echo on-path");
  ScopedEnv path("PATH", temp.path().c_str());
  auto answer = exec_command(name, {});
  auto resolved = resolve_program(name);
  std::filesystem::remove(beside_exe);
  ASSERT_TRUE(answer.ok()) << answer.message();
  EXPECT_EQ(*answer, "beside-exe");
  EXPECT_EQ(*resolved, beside_exe);

  auto from_path = exec_command(name, {});
  ASSERT_TRUE(from_path.ok()) << from_path.message();
  EXPECT_EQ(*from_path, "on-path");
}

TEST(ResolveProgram, PathEntriesInOrderFoldersSkippedWorkingFolderNever) {
  TempDir temp;
  std::filesystem::create_directories(temp / "first/tool");  // a folder of that name is no program
  write_script(temp / "second/tool", "echo second");
  write_script(temp / "third/tool", "echo third");
  write_script(temp / "cwd/tool", "echo cwd");
  ScopedWorkingDir in_cwd(temp / "cwd");

  const std::string path_list = "::" + (temp / "first") + ":" + (temp / "second") + ":" + (temp / "third") + ":";
  ScopedEnv path("PATH", path_list.c_str());
  auto found = exec_command("tool", {});
  ASSERT_TRUE(found.ok()) << found.message();
  EXPECT_EQ(*found, "second");

  ScopedEnv empty_entries("PATH", "::");
  auto missing = exec_command("tool", {});
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.message(), "program not found");

  // A relative path is a path: taken from the working folder as written.
  auto relative = exec_command("./tool", {});
  ASSERT_TRUE(relative.ok()) << relative.message();
  EXPECT_EQ(*relative, "cwd");
}

TEST(ExecCommand, SeveralProgramsAtOnceKeepTheirOwnOutput) {
  TempDir temp;
  const std::string script = write_script(temp / "echo.sh", "sleep 0.2; printf '%s' \"$1\"");
  std::vector<std::thread> threads;
  std::vector<std::string> answers(6);
  for (size_t i = 0; i < answers.size(); ++i) {
    threads.emplace_back([&, i] {
      auto answer = exec_command(script, {std::to_string(i)});
      answers[i] = answer.ok() ? *answer : "error: " + answer.message();
    });
  }
  for (auto& thread : threads) thread.join();
  for (size_t i = 0; i < answers.size(); ++i) EXPECT_EQ(answers[i], std::to_string(i));
}

}  // namespace
