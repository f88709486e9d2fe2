#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/stand_in_desktop.h"
#include "support/test_support.h"

using trevanquil::test::read_file;
using trevanquil::test::run_process;
using trevanquil::test::ScopedEnv;
using trevanquil::test::StandInDesktop;
using trevanquil::test::TempDir;
using trevanquil::test::write_file;

// Passed to posix_spawn so that children inherit the test's current environment, including
// variables set through ScopedEnv.
extern char** environ;

namespace {

// A program left running while the test works, whose first output line is read; it
// is killed when the test ends.
class BackgroundProcess {
 public:
  // Starts the program at argv[0] with stdin from /dev/null and stdout into a pipe whose read end
  // this object keeps; on any failure pid_ stays -1.
  explicit BackgroundProcess(const std::vector<std::string>& argv) {
    int out[2];
    // If the pipe cannot be made, both descriptors stay -1, so first_line returns an empty string
    // and the destructor does nothing.
    if (::pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    std::vector<char*> args;
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    // posix_spawn does not search PATH, so argv[0] must be a full path, as the callers give.
    if (::posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    // The parent closes its write end first so that a read sees end of file once the child exits;
    // otherwise first_line could block forever.
    out_fd_ = out[0];
  }
  // Killing and reaping here keeps a spawned daemon or server from outliving the test or lingering
  // as a zombie.
  ~BackgroundProcess() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (out_fd_ >= 0) ::close(out_fd_);
  }
  BackgroundProcess(const BackgroundProcess&) = delete;
  BackgroundProcess& operator=(const BackgroundProcess&) = delete;

  // Blocks until the program writes a whole line (or ends).
  std::string first_line() {
    std::string line;
    char c;
    while (out_fd_ >= 0 && ::read(out_fd_, &c, 1) == 1 && c != '\n') line += c;
    return line;
  }

 private:
  pid_t pid_ = -1;
  int out_fd_ = -1;
};

// Stdout is followed by stderr, so an "error: " text is visible to the assertion whichever stream
// carries it.
std::string probe(const std::string& action, const std::string& path) {
  const auto output = run_process({PLATFORM_PROBE_PATH, action, path});
  return output.out + output.err;
}

// A home folder of the test's own, with its trash below the data folder.
struct IsolatedHome {
  TempDir temp;
  std::string home = temp / "home";
  // Held only so that create_directories runs during construction.
  bool made = std::filesystem::create_directories(home);
  ScopedEnv home_env{"HOME", home.c_str()};
  ScopedEnv data_env{"XDG_DATA_HOME", (home + "/.local/share").c_str()};
};

TEST(Trash, MovesTheFileIntoTheUsersTrash) {
  IsolatedHome isolated;
  const TempDir& temp = isolated.temp;
  const std::string& home = isolated.home;
  const std::string victim = temp / "notes.txt";
  write_file(victim, "keep me");

  // The trashed file keeps its name under Trash/files and gets a matching .trashinfo record under
  // Trash/info.
  EXPECT_EQ(probe("trash", victim), "ok\n");
  EXPECT_FALSE(std::filesystem::exists(victim));
  EXPECT_EQ(read_file(home + "/.local/share/Trash/files/notes.txt"), "keep me");
  EXPECT_TRUE(std::filesystem::exists(home + "/.local/share/Trash/info/notes.txt.trashinfo"));
}

TEST(Trash, MissingFileIsAnErrorAndNothingElseChanges) {
  IsolatedHome isolated;
  const TempDir& temp = isolated.temp;
  write_file(temp / "other.txt", "x");
  const std::string answer = probe("trash", temp / "missing.txt");
  // rfind with position 0 tests that the answer starts with "error: ".
  EXPECT_EQ(answer.rfind("error: ", 0), 0u) << answer;
  EXPECT_TRUE(std::filesystem::exists(temp / "other.txt"));
}

TEST(RevealInFileManager, WithoutAFileManagerTheFolderIsOpened) {
  // No session bus file manager is started here, so reveal falls back to opening the folder that
  // holds the file.
  StandInDesktop desktop;
  TempDir temp;
  write_file(temp / "pictures/cat.png", "x");
  EXPECT_EQ(probe("reveal", temp / "pictures/cat.png"), "ok\n");
  // GIO hands a local folder over as its path.
  EXPECT_EQ(desktop.wait_for_received(), temp / "pictures|");
}

TEST(RevealInFileManager, AsksTheFileManagerToShowTheItem) {
  TempDir temp;
  // A private session bus listening in the temp folder, with a policy that lets any client own
  // names and send anywhere, so the probe can take the FileManager1 name.
  const std::string config = temp / "bus.conf";
  write_file(config,
             "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
             " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
             "<busconfig><type>session</type><listen>unix:dir=" +
                 temp.path() +
                 "</listen><auth>EXTERNAL</auth>"
                 "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                 "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
  // --print-address makes the daemon's first output line its address; --nofork keeps it as this
  // child so the destructor can kill it.
  BackgroundProcess bus({"/usr/bin/dbus-daemon", "--config-file=" + config, "--nofork", "--print-address"});
  const std::string address = bus.first_line();
  ASSERT_FALSE(address.empty());

  StandInDesktop desktop;  // the fallback, which must stay unused
  ScopedEnv bus_env("DBUS_SESSION_BUS_ADDRESS", address.c_str());
  const std::string record = temp / "shown.txt";
  // The probe prints "ready" only after it owns the name, so waiting for that line keeps the
  // reveal call from racing the server's start.
  BackgroundProcess file_manager({PLATFORM_PROBE_PATH, "file-manager", record});
  ASSERT_EQ(file_manager.first_line(), "ready");

  write_file(temp / "a b/c.txt", "x");
  EXPECT_EQ(probe("reveal", temp / "a b/c.txt"), "ok\n");
  // The blank in "a b" reaches the file manager percent-encoded as %20 in a file URI.
  EXPECT_EQ(read_file(record), "file://" + temp / "a%20b/c.txt\n");
  EXPECT_FALSE(std::filesystem::exists(desktop.received_path()));
}

}  // namespace
