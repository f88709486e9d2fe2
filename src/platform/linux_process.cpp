// Starting programs, the process table and killing on Linux.

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "lib/os_error.h"
#include "platform/platform.h"

extern char** environ;

namespace trevanquil::platform {
namespace {

class Fd {
 public:
  Fd() = default;
  ~Fd() { reset(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  void adopt(int fd) {
    reset();
    fd_ = fd;
  }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

// A pipe whose ends are closed on exec, so a program another thread starts at the
// same moment cannot keep our pipe open.
Status make_pipe(Fd& read_end, Fd& write_end) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return os_error(errno);
  read_end.adopt(ends[0]);
  write_end.adopt(ends[1]);
  return {};
}

class SpawnSetup {
 public:
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions_);
    posix_spawnattr_init(&attributes_);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions_);
    posix_spawnattr_destroy(&attributes_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  // Standard input from /dev/null, both outputs into the pipes, signals at their
  // defaults and none blocked, whatever this process does with them.
  // With `own_group` the program leads a new process group, so that it can be ended
  // together with the programs it starts.
  Status prepare(int out_fd, int err_fd, bool own_group) {
    int failed = posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0);
    if (!failed) failed = posix_spawn_file_actions_adddup2(&actions_, out_fd, 1);
    if (!failed) failed = posix_spawn_file_actions_adddup2(&actions_, err_fd, 2);
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    if (!failed) failed = posix_spawnattr_setsigdefault(&attributes_, &all);
    if (!failed) failed = posix_spawnattr_setsigmask(&attributes_, &none);
    short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
    if (own_group) {
      flags |= POSIX_SPAWN_SETPGROUP;
      if (!failed) failed = posix_spawnattr_setpgroup(&attributes_, 0);
    }
    if (!failed) failed = posix_spawnattr_setflags(&attributes_, flags);
    if (failed) return os_error(failed);
    return {};
  }

  const posix_spawn_file_actions_t* actions() const { return &actions_; }
  const posix_spawnattr_t* attributes() const { return &attributes_; }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attributes_;
};

using Clock = std::chrono::steady_clock;

// The poll timeout until the deadline: -1 without one, 0 once it has passed.
int poll_timeout(const std::optional<Clock::time_point>& deadline) {
  if (!deadline) return -1;
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now()).count();
  return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left, 1 << 30));
}

// Reads what the open pipes hold now, without waiting for more, until the deadline.
void read_buffered(pollfd (&fds)[3], std::string* (&sinks)[2], const std::optional<Clock::time_point>& deadline) {
  char buffer[65536];
  for (int i = 0; i < 2; ++i) {
    while (fds[i].fd >= 0 && (!deadline || Clock::now() < *deadline)) {
      pollfd one{fds[i].fd, POLLIN, 0};
      if (::poll(&one, 1, 0) <= 0) break;
      const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
      if (got <= 0) break;
      sinks[i]->append(buffer, static_cast<size_t>(got));
    }
  }
}

// Reads both pipes until each reaches its end, whichever fills first. With `exit_fd`
// (a pidfd) the reading ends once the program has exited and what it left in the pipes
// is read: a child it started may hold the pipes open for much longer. Answers false
// when the deadline passed first.
Result<bool> read_both(int out_fd, int err_fd, int exit_fd, std::string& out, std::string& err,
                       const std::optional<Clock::time_point>& deadline) {
  pollfd fds[3] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}, {exit_fd, POLLIN, 0}};
  std::string* sinks[2] = {&out, &err};
  char buffer[65536];
  int open_count = 2;
  while (open_count > 0) {
    const int ready = ::poll(fds, 3, poll_timeout(deadline));
    if (ready < 0) {
      if (errno == EINTR) continue;
      return os_error(errno);
    }
    if (ready == 0 && deadline && Clock::now() >= *deadline) return false;
    if (fds[2].fd >= 0 && fds[2].revents != 0) {
      read_buffered(fds, sinks, deadline);
      return true;
    }
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(got));
      } else if (got == 0) {
        fds[i].fd = -1;
        --open_count;
      } else if (errno != EINTR && errno != EAGAIN) {
        return os_error(errno);
      }
    }
  }
  return true;
}

Result<int> wait_for(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return os_error(errno);
  }
  return status;
}

Result<CapturedRun> run_captured_until(const std::string& path, const std::string& argv0,
                                       const std::vector<std::string>& args,
                                       const std::optional<Clock::time_point>& deadline) {
  // The program would see only the part before a NUL byte: another argument than the one given.
  auto holds_nul = [](const std::string& text) { return text.find('\0') != std::string::npos; };
  if (holds_nul(path) || holds_nul(argv0) || std::any_of(args.begin(), args.end(), holds_nul)) {
    return make_error("A program argument holds a NUL byte");
  }
  Fd out_read, out_write, err_read, err_write;
  if (auto made = make_pipe(out_read, out_write); !made) return made.error();
  if (auto made = make_pipe(err_read, err_write); !made) return made.error();
  SpawnSetup setup;
  if (auto prepared = setup.prepare(out_write.get(), err_write.get(), deadline.has_value()); !prepared) {
    return prepared.error();
  }

  std::vector<char*> argv;
  argv.reserve(args.size() + 2);
  argv.push_back(const_cast<char*>(argv0.c_str()));
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  pid_t pid = 0;
  const int spawn_error = ::posix_spawn(&pid, path.c_str(), setup.actions(), setup.attributes(), argv.data(), environ);
  out_write.reset();
  err_write.reset();
  if (spawn_error != 0) return os_error(spawn_error);

  // Runs with a time limit end their reading at the program's own exit.
  Fd exited;
  if (deadline) exited.adopt(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
  CapturedRun run;
  const auto read = read_both(out_read.get(), err_read.get(), exited.get(), run.out, run.err, deadline);
  out_read.reset();
  err_read.reset();
  if (read && !*read) {
    // Out of time: end the program and whatever it started in its group.
    ::kill(-pid, SIGKILL);
    run.timed_out = true;
  }
  // The program is waited for even when reading failed, so it never lingers as a zombie.
  const auto status = wait_for(pid);
  if (!read) return read.error();
  if (!status) return status.error();
  if (WIFSIGNALED(*status)) {
    run.signal = WTERMSIG(*status);
  } else {
    run.exit_code = WEXITSTATUS(*status);
  }
  return run;
}

// One entry from /proc/<pid>/stat, "pid (name) state ppid ...": the name may hold blanks
// and parentheses, so it runs from the first "(" to the last ")". Nullopt when the
// process is gone.
std::optional<ProcessEntry> read_process_entry(int pid) {
  std::ifstream stat_file("/proc/" + std::to_string(pid) + "/stat");
  std::string stat_line;
  if (!std::getline(stat_file, stat_line)) return std::nullopt;
  ProcessEntry process;
  process.pid = pid;
  const size_t open = stat_line.find('(');
  const size_t close = stat_line.rfind(')');
  if (open != std::string::npos && close != std::string::npos && close > open) {
    process.name = stat_line.substr(open + 1, close - open - 1);
    std::istringstream rest(stat_line.substr(close + 1));
    std::string state;
    long parent = -1;
    if (rest >> state >> parent && parent >= 0) process.parent_pid = static_cast<int>(parent);
  }
  return process;
}

// Kills through a pidfd, which pins the process: a pid reused after the pidfd was opened
// is never hit. Polling the pidfd waits for the end without reaping, so whoever started
// the process still collects its exit status.
bool kill_pinned(int pid, std::optional<int> required_parent) {
  const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  if (pidfd < 0) return false;
  Fd pinned;
  pinned.adopt(pidfd);
  if (required_parent) {
    const auto process = read_process_entry(pid);
    if (!process || process->parent_pid != required_parent) return false;
  }
  if (::syscall(SYS_pidfd_send_signal, pidfd, SIGKILL, nullptr, 0) != 0) return false;
  pollfd ended{pidfd, POLLIN, 0};
  while (::poll(&ended, 1, -1) < 0 && errno == EINTR) {
  }
  return true;
}

}  // namespace

Result<CapturedRun> run_captured(const std::string& path, const std::string& argv0,
                                 const std::vector<std::string>& args) {
  return run_captured_until(path, argv0, args, std::nullopt);
}

Result<CapturedRun> run_captured_within(const std::string& path, const std::string& argv0,
                                        const std::vector<std::string>& args, std::chrono::milliseconds time_limit) {
  return run_captured_until(path, argv0, args, Clock::now() + time_limit);
}

int current_process_id() { return static_cast<int>(::getpid()); }

std::vector<ProcessEntry> list_processes() {
  std::vector<ProcessEntry> entries;
  DIR* proc = ::opendir("/proc");
  if (!proc) return entries;
  while (const dirent* entry = ::readdir(proc)) {
    char* end = nullptr;
    const long pid = std::strtol(entry->d_name, &end, 10);
    if (pid <= 0 || *end != '\0') continue;
    auto process = read_process_entry(static_cast<int>(pid));
    if (process) entries.push_back(std::move(*process));
  }
  ::closedir(proc);
  return entries;
}

Error restart_process(char** argv) {
  auto exe = current_exe_path();
  if (!exe) return std::move(exe).error();
  ::execv(exe->c_str(), argv);
  return os_error(errno);
}

bool kill_process_and_wait(int pid) {
  if (pid <= 0) return false;
  return kill_pinned(pid, std::nullopt);
}

bool kill_child_and_wait(int pid) {
  if (pid <= 0) return false;
  return kill_pinned(pid, current_process_id());
}

}  // namespace trevanquil::platform
