// Helper processes on Linux: memory files for the input and outputs, posix_spawn of
// /proc/self/exe, a pidfd to wait with a time limit, and setrlimit in the helper.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "lib/os_error.h"
#include "lib/unique_fd.h"
#include "platform/helper_process.h"

extern char** environ;

namespace trevanquil::platform {
namespace {

Status write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return os_error(errno);
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return {};
}

// The whole content of a memory file, from its start.
Result<std::string> read_memory_file(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return os_error(errno);
  std::string bytes(static_cast<size_t>(info.st_size), '\0');
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t got = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return os_error(errno);
    if (got == 0) break;
    done += static_cast<size_t>(got);
  }
  bytes.resize(done);
  return bytes;
}

Result<int> memory_file(const char* name) {
  const int fd = static_cast<int>(::memfd_create(name, MFD_CLOEXEC));
  if (fd < 0) return os_error(errno);
  return fd;
}

// Waits for the child until the deadline; answers false when it had not ended by then.
Result<bool> wait_until(pid_t pid, std::chrono::milliseconds time_limit) {
  const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  if (pidfd < 0) return os_error(errno);
  UniqueFd owned(pidfd);
  const auto deadline = std::chrono::steady_clock::now() + time_limit;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd watch{pidfd, POLLIN, 0};
    const int ready = ::poll(&watch, 1, static_cast<int>(std::min<int64_t>(left.count(), INT32_MAX)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return os_error(errno);
    if (ready > 0) return true;
  }
}

uint64_t address_space_now() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmSize:", 0) == 0) return std::stoull(line.substr(7)) * 1024;  // in kB
  }
  return 0;
}

}  // namespace

Result<CapturedRun> run_self_as_helper(const std::vector<std::string>& extra_env, std::string_view input,
                                       std::chrono::milliseconds time_limit) {
  auto in = memory_file("helper-input");
  if (!in) return std::move(in).error();
  UniqueFd in_fd(*in);
  if (auto written = write_all(in_fd.get(), input); !written) return std::move(written).error();
  if (::lseek(in_fd.get(), 0, SEEK_SET) != 0) return os_error(errno);
  auto out = memory_file("helper-output");
  if (!out) return std::move(out).error();
  UniqueFd out_fd(*out);
  auto err = memory_file("helper-errors");
  if (!err) return std::move(err).error();
  UniqueFd err_fd(*err);

  std::vector<std::string> env_texts(extra_env);
  for (char** entry = environ; *entry; ++entry) env_texts.emplace_back(*entry);
  std::vector<char*> envp;
  for (auto& text : env_texts) envp.push_back(text.data());
  envp.push_back(nullptr);
  std::string argv0 = "trevanquil-helper";
  char* argv[] = {argv0.data(), nullptr};

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  posix_spawn_file_actions_adddup2(&actions, in_fd.get(), 0);
  posix_spawn_file_actions_adddup2(&actions, out_fd.get(), 1);
  posix_spawn_file_actions_adddup2(&actions, err_fd.get(), 2);
  sigset_t no_signals;
  sigemptyset(&no_signals);
  posix_spawnattr_setsigmask(&attributes, &no_signals);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);
  pid_t pid = 0;
  const int started = ::posix_spawn(&pid, "/proc/self/exe", &actions, &attributes, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (started != 0) return os_error(started);

  CapturedRun run;
  auto ended = wait_until(pid, time_limit);
  if (!ended || !*ended) {
    ::kill(-pid, SIGKILL);
    run.timed_out = true;
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return os_error(errno);
  }
  if (!ended) return std::move(ended).error();
  // Whatever the helper started goes with it.
  ::kill(-pid, SIGKILL);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  if (run.signal == SIGXCPU) run.timed_out = true;
  if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  auto out_bytes = read_memory_file(out_fd.get());
  if (!out_bytes) return std::move(out_bytes).error();
  run.out = std::move(*out_bytes);
  auto err_bytes = read_memory_file(err_fd.get());
  if (!err_bytes) return std::move(err_bytes).error();
  run.err = std::move(*err_bytes);
  return run;
}

Status limit_this_process(uint64_t memory_bytes, uint64_t cpu_seconds, uint64_t cpu_ceiling_seconds) {
  if (memory_bytes > 0) {
    rlimit memory{};
    if (::getrlimit(RLIMIT_AS, &memory) != 0) return os_error(errno);
    memory.rlim_cur = address_space_now() + memory_bytes;
    if (memory.rlim_max != RLIM_INFINITY && memory.rlim_cur > memory.rlim_max) memory.rlim_cur = memory.rlim_max;
    if (::setrlimit(RLIMIT_AS, &memory) != 0) return os_error(errno);
  }
  rlimit cpu{};
  if (::getrlimit(RLIMIT_CPU, &cpu) != 0) return os_error(errno);
  if (cpu.rlim_max == RLIM_INFINITY || cpu.rlim_max > cpu_ceiling_seconds) cpu.rlim_max = cpu_ceiling_seconds;
  cpu.rlim_cur = std::min<rlim_t>(cpu_seconds, cpu.rlim_max);
  if (::setrlimit(RLIMIT_CPU, &cpu) != 0) return os_error(errno);
  return {};
}

Result<std::string> read_standard_input() {
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(0, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return os_error(errno);
    if (got == 0) return bytes;
    bytes.append(buffer, static_cast<size_t>(got));
  }
}

Status write_standard_output(std::string_view bytes) { return write_all(1, bytes); }

}  // namespace trevanquil::platform
