#pragma once
// Shared test helpers: real temporary folders, environment overrides that point the
// application-data folder away from the user's home, and the invoke harness as a process.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace trevanquil::test {

// A fresh folder below the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Sets (or with nullptr unsets) one environment variable for the scope's lifetime.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  bool had_value_;
  std::string old_value_;
};

// XDG_DATA_HOME pointed at a temporary folder; the application-data folder is below it.
class TempAppData {
 public:
  TempAppData();
  const std::string& data_home() const { return root_.path(); }
  std::string app_data_dir() const { return root_.path() + "/Trevanquil"; }

 private:
  TempDir root_;
  ScopedEnv env_;
};

struct ProcessOutput {
  int exit_code = -1;
  std::string out;
  std::string err;
};

// Runs a program with arguments (no shell) and the given extra environment ("NAME=value").
ProcessOutput run_process(const std::vector<std::string>& argv, const std::vector<std::string>& extra_env = {});

// Runs the invoke harness with the arguments.
ProcessOutput run_invoke(const std::vector<std::string>& args, const std::vector<std::string>& extra_env = {});

// As run_invoke, with the harness's memory bounded so that a fault that allocates
// without end fails the test instead of exhausting the machine: 3 GiB of address space,
// or under the address sanitizer (which reserves far more address space) a 3 GiB
// resident-memory limit of its own.
ProcessOutput run_invoke_bounded(const std::vector<std::string>& args, const std::vector<std::string>& extra_env = {});

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& content);

// A GoogleTest name for the case at `index` of a parameterised suite, made from a text that
// describes it: the index keeps names unique, every run of other characters than letters and
// digits becomes one "_" ("3_info_kestrix_debug_Debug_webkit").
std::string case_name(size_t index, std::string_view description);

}  // namespace trevanquil::test
