#pragma once
// The one boundary to the operating system for the facts that differ between systems.
// Everything above asks here; no other file reads these from the OS directly.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "lib/result.h"

namespace trevanquil::platform {

// An environment variable, or nullopt when unset.
std::optional<std::string> env_var(const char* name);

// The per-user data folder: $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
Result<std::string> user_data_dir();

// $HOME when set and non-empty, else the password database's entry for this user.
Result<std::string> home_dir();

// The full path of the running executable.
Result<std::string> current_exe_path();

// Fills the buffer from the system's secure random source; fails with the OS error.
Status secure_random_bytes(void* buffer, size_t size);

// ---- Libraries loaded on first use ----

// Loads the shared library `name` (searched as the dynamic loader searches, the running
// program's run path included) and answers the address of its symbol `symbol`. The library
// stays loaded for the life of the process; loading it again is cheap. Fails with
// "Cannot load <name>: <loader's text>" or "<name> has no symbol <symbol>". Thread-safe.
Result<void*> library_symbol(const std::string& name, const char* symbol);

// ---- Processes ----

// How a finished program ended and what it wrote.
struct CapturedRun {
  int exit_code = 0;  // meaningful when signal == 0
  int signal = 0;     // the signal that ended the program, 0 when it exited
  std::string out;    // raw bytes of standard output
  std::string err;    // raw bytes of standard error
  bool timed_out = false;  // ended by force at its time limit (run_captured_within)
};

// Starts the program file at `path` with argv[0] = `argv0` and then `args`, with no shell,
// standard input from /dev/null and this process's environment and working folder; reads
// both output pipes together to their end and waits for the program without a time
// limit. Fails with the OS error of the start, the reading or the wait; a path or
// argument holding a NUL byte fails with "A program argument holds a NUL byte" before
// anything starts.
Result<CapturedRun> run_captured(const std::string& path, const std::string& argv0,
                                 const std::vector<std::string>& args);

// As run_captured, but the program leads a process group of its own, and once
// `time_limit` has passed that whole group is killed (SIGKILL); the run then answers
// with `timed_out` set and whatever output had been read. The reading ends when the
// program exits, with what the pipes hold then: a child it left running that still holds
// the pipes does not keep the caller waiting.
Result<CapturedRun> run_captured_within(const std::string& path, const std::string& argv0,
                                        const std::vector<std::string>& args, std::chrono::milliseconds time_limit);

// This process's id.
int current_process_id();

struct ProcessEntry {
  int pid = 0;
  std::optional<int> parent_pid;  // nullopt when it could not be read
  std::string name;
};

// Replaces this process with a fresh start of the running executable, with the same
// arguments and environment and the same process id. Answers only when that fails, with
// the OS error.
Error restart_process(char** argv);

// A snapshot of the process table (from /proc), in its own order.
std::vector<ProcessEntry> list_processes();

// Kills the process by force (SIGKILL) and waits until it has ended, without reaping it
// (whoever started it still collects its exit status). Answers whether the kill was
// delivered.
bool kill_process_and_wait(int pid);

// As kill_process_and_wait, but only while the process is still a direct child of this
// one once it is pinned, so a pid that was reused meanwhile is left alone.
bool kill_child_and_wait(int pid);

// ---- System facts ----

// The font folders fontconfig is configured with (user and system), those that exist,
// in the configuration's order. Their sub-folders are not listed: callers walk them. None
// when fontconfig cannot be loaded.
std::vector<std::string> font_dirs();

// The kernel release (uname), e.g. "6.1.0-18-amd64".
Result<std::string> os_version();

// ---- Desktop services ----

// Moves the file or folder to the freedesktop trash. Nothing is deleted permanently
// when that fails; the error names the reason.
Status move_to_trash(const std::string& path);

// Opens the address in the application registered for its scheme (GIO's default
// application), handing it over as one value; no shell parses it.
Status open_uri_with_default_app(const std::string& uri);

// Shows the path selected in the file manager (D-Bus org.freedesktop.FileManager1
// ShowItems); when no file manager answers, opens the path's parent folder instead.
Status reveal_in_file_manager(const std::string& path);

}  // namespace trevanquil::platform
