// Start-up and shutdown of the program, and the set-up hook.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "lib/app_status.h"
#include "platform/platform.h"
#include "shell/automation.h"
#include "shell/plugin_registry.h"
#include "shell/setup_app.h"
#include "shell/shutdown.h"
#include "shell/start_lines.h"
#include "support/test_programs.h"
#include "support/test_support.h"

using namespace trevanquil;
using namespace trevanquil::test;

namespace {

std::string log_text(const TempDir& data_home) {
  std::string text;
  const std::string logs = data_home / "Trevanquil/logs";
  if (!std::filesystem::exists(logs)) return text;
  for (const auto& entry : std::filesystem::directory_iterator(logs)) text += read_file(entry.path());
  return text;
}

TEST(Start, WithoutADisplayTheProgramEndsWith101AndTheErrorOnStandardError) {
  TempDir data_home;
  const auto run = run_process({"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "XDG_DATA_HOME=" + data_home.path(),
                                "TREVANQUIL_LOG=info", TREVANQUIL_EXE_PATH});
  EXPECT_EQ(run.exit_code, 101);
  EXPECT_NE(run.err.find("error while running WebKitGTK application: Failed to initialize GTK: cannot open display\n"),
            std::string::npos)
      << run.err;
  const std::string log = log_text(data_home);
  EXPECT_NE(log.find("INFO kestrix: main start\n"), std::string::npos) << log;
  EXPECT_NE(log.find("INFO kestrix: Platform: linux "), std::string::npos) << log;
  EXPECT_EQ(log.find("error while running"), std::string::npos) << "no log line about it";
  EXPECT_EQ(log.find("App version"), std::string::npos) << "the set-up hook never ran";
}

TEST(Start, WithOnlyWarningsAdmittedNeitherStartLineIsWritten) {
  TempDir data_home;
  const auto run = run_process({"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "XDG_DATA_HOME=" + data_home.path(),
                                "TREVANQUIL_LOG=warn", TREVANQUIL_EXE_PATH});
  EXPECT_EQ(run.exit_code, 101);
  EXPECT_EQ(log_text(data_home), "");
}

TEST(Start, ThePlatformLineHasItsFivePieces) {
  EXPECT_EQ(platform_line({"linux", "6.1.0-18-amd64", "x86_64", "WebKitGTK", "2.50.6", "/opt/trevanquil"}),
            "Platform: linux 6.1.0-18-amd64, Architecture: x86_64, WebKitGTK version: 2.50.6,  Exe directory: "
            "/opt/trevanquil");
  EXPECT_EQ(platform_line({"linux", "unknown", "x86_64", "WebKitGTK", "2.50.6", "unknown"}),
            "Platform: linux unknown, Architecture: x86_64, WebKitGTK version: 2.50.6,  Exe directory: unknown");
}

TEST(SetupApp, StoresTheVersionAndAddsTheUpdater) {
  LogCapture log;
  PluginRegistry plugins;
  ASSERT_TRUE(setup_app(plugins).ok());
  EXPECT_EQ(get_app_version(), "0.7.2");
  EXPECT_TRUE(log.has("INFO App version: 0.7.2"));
  EXPECT_NE(plugins.find("plugin:updater|check"), nullptr);
}

TEST(SetupApp, APoisonedStatusIsLoggedAndTheUpdaterStillAdded) {
  LogCapture log;
  APP_STATUS().poison();
  PluginRegistry plugins;
  ASSERT_TRUE(setup_app(plugins).ok());
  EXPECT_TRUE(log.has("ERROR Failed to lock APP_STATUS"));
  EXPECT_EQ(log.count_starting("INFO App version"), 0u);
  EXPECT_NE(plugins.find("plugin:updater|download"), nullptr);
  APP_STATUS().clear_poison_for_test();
}

// A child that started a program of its own: the child ends, its own child does not.
TEST(Shutdown, TheWindowsDestructionEndsEveryDirectChildAndLogsEach) {
  TempDir dir;
  const std::string grandchild_file = dir / "grandchild";
  std::optional<Result<platform::CapturedRun>> child_run;
  std::thread runner([&] {
    child_run = platform::run_captured("/bin/sh", "sh",
                                       {"-c", "sleep 300 >/dev/null 2>&1 & echo $! > " + grandchild_file + "; wait"});
  });
  int child = 0;
  for (int attempt = 0; attempt < 3000 && (child == 0 || !std::filesystem::exists(grandchild_file)); ++attempt) {
    for (const auto& process : platform::list_processes()) {
      if (process.parent_pid == ::getpid() && process.name == "sh") child = process.pid;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_NE(child, 0);
  std::string grandchild_text;
  while ((grandchild_text = read_file(grandchild_file)).find('\n') == std::string::npos) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const int grandchild = std::stoi(grandchild_text);

  LogCapture log;
  handle_window_event(WindowEvent::Resized);
  handle_window_event(WindowEvent::CloseRequested);
  EXPECT_TRUE(log.lines().empty());
  handle_window_event(WindowEvent::Destroyed);
  runner.join();

  ASSERT_TRUE(child_run->ok());
  EXPECT_EQ((*child_run)->signal, SIGKILL);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{
                             "INFO Closing app, kill all child processes...",
                             "INFO Current process id: " + std::to_string(::getpid()),
                             "INFO Killed child process: " + std::to_string(child) + ", sh",
                         }));
  EXPECT_EQ(::kill(grandchild, 0), 0) << "the grandchild runs on";
  ::kill(grandchild, SIGKILL);
}

TEST(Shutdown, WithNoChildOnlyTheFirstTwoLinesAreWritten) {
  LogCapture log;
  handle_window_event(WindowEvent::Destroyed);
  EXPECT_EQ(log.lines().size(), 2u);
}

TEST(DialogHook, AnswersComeFromTheFileInOrderAndRequestsAreRecorded) {
  TempDir dir;
  const std::string file = dir / "answers.json";
  write_file(file, R"([["/a", "/b"], "/c", null])");
  EXPECT_EQ(*take_dialog_answer(file, "open", Json{{"multiple", true}}), Json({"/a", "/b"}));
  EXPECT_EQ(*take_dialog_answer(file, "save", Json()), Json("/c"));
  EXPECT_EQ(*take_dialog_answer(file, "open", Json()), Json());
  EXPECT_EQ(*take_dialog_answer(file, "open", Json()), Json()) << "an empty list cancels";
  EXPECT_EQ(read_file(file), "[]");
  EXPECT_EQ(read_file(file + ".requests"),
            "{\"command\":\"open\",\"options\":{\"multiple\":true}}\n{\"command\":\"save\",\"options\":null}\n"
            "{\"command\":\"open\",\"options\":null}\n{\"command\":\"open\",\"options\":null}\n");
  write_file(file, "{}");
  EXPECT_EQ(take_dialog_answer(file, "open", Json()).message(), "The dialog answers file does not hold a JSON list");
}

TEST(DialogHook, WorksOnlyInAutomationMode) {
  ScopedEnv answers("TREVANQUIL_TEST_DIALOG_ANSWERS", "/tmp/answers.json");
  {
    ScopedEnv off("TREVANQUIL_AUTOMATION", nullptr);
    EXPECT_FALSE(dialog_answers_file().has_value());
  }
  ScopedEnv on("TREVANQUIL_AUTOMATION", "1");
  EXPECT_EQ(dialog_answers_file(), "/tmp/answers.json");
}

}  // namespace
