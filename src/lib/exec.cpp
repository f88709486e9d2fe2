#include "lib/exec.h"

#include <sys/stat.h>

#include "lib/app_dirs.h"
#include "lib/json.h"
#include "lib/paths.h"
#include "lib/unicode_trim.h"
#include "lib/utf8.h"
#include "log/log.h"
#include "platform/platform.h"

namespace trevanquil {
namespace {

constexpr std::string_view LOG_TARGET = "kestrix::lib::exec";

bool is_regular_file(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// ["a", "b"]: each text quoted and escaped, for debug lines only.
std::string render_args(const std::vector<std::string>& args) {
  std::string rendered = "[";
  for (size_t i = 0; i < args.size(); ++i) {
    if (i > 0) rendered += ", ";
    rendered += to_compact_text(Json(to_valid_utf8(args[i])));
  }
  rendered += "]";
  return rendered;
}

std::string render_run(const platform::CapturedRun& run) {
  const std::string status = run.signal != 0 ? fmt::format("signal: {}", run.signal)
                                             : fmt::format("exit status: {}", run.exit_code);
  return fmt::format("Output {{ status: {}, stdout: {}, stderr: {} }}", status,
                     to_compact_text(Json(to_valid_utf8(run.out))), to_compact_text(Json(to_valid_utf8(run.err))));
}

// Outputs can be megabytes: valid text (the usual case) is trimmed in place, not copied.
std::string decode_and_trim(std::string bytes) {
  std::string text = is_valid_utf8(bytes) ? std::move(bytes) : to_valid_utf8(bytes);
  const std::string_view trimmed = trim_white_space(text);
  const size_t begin = static_cast<size_t>(trimmed.data() - text.data());
  text.erase(begin + trimmed.size());
  text.erase(0, begin);
  return text;
}

std::vector<std::string> search_folders() {
  std::vector<std::string> folders;
  if (auto exe_dir = get_exe_dir()) folders.push_back(*exe_dir);
  const std::string path_list = platform::env_var("PATH").value_or("");
  size_t start = 0;
  while (start <= path_list.size()) {
    size_t end = path_list.find(':', start);
    if (end == std::string::npos) end = path_list.size();
    // An empty entry would mean the working folder, which is never searched.
    if (end > start) folders.push_back(path_list.substr(start, end - start));
    start = end + 1;
  }
  return folders;
}

// Exit code 0: the trimmed standard output; otherwise the trimmed error output as the error.
Result<std::string> finished_run_outcome(platform::CapturedRun&& run) {
  if (log_enabled(logging::Level::Debug, LOG_TARGET)) {
    log_debug(LOG_TARGET, "exec command output: {}", render_run(run));
  }
  if (run.signal == 0 && run.exit_code == 0) {
    std::string output = decode_and_trim(std::move(run.out));
    log_debug(LOG_TARGET, "exec command success: {}", output);
    return output;
  }
  std::string error = decode_and_trim(std::move(run.err));
  log_error(LOG_TARGET, "exec command failed: {}", error);
  return make_error(std::move(error));
}

}  // namespace

Result<std::string> resolve_program(const std::string& program) {
  if (program.empty() || program.back() == '/') return make_error("program path has no file name");
  if (program.find('/') != std::string::npos) return program;
  for (const auto& folder : search_folders()) {
    std::string candidate = join_path(folder, program);
    if (is_regular_file(candidate)) return candidate;
  }
  return make_error("program not found");
}

Result<std::string> exec_command(const std::string& program, const std::vector<std::string>& args) {
  if (log_enabled(logging::Level::Debug, LOG_TARGET)) {
    log_debug(LOG_TARGET, "exec command: {}, args: {}", to_valid_utf8(program), render_args(args));
  }
  auto path = resolve_program(program);
  if (!path) return path.error();
  auto run = platform::run_captured(*path, program, args);
  if (!run) return run.error();
  return finished_run_outcome(std::move(*run));
}

TimeLimitedOutcome exec_command_within(const std::string& program, const std::vector<std::string>& args,
                                       std::chrono::milliseconds time_limit) {
  if (log_enabled(logging::Level::Debug, LOG_TARGET)) {
    log_debug(LOG_TARGET, "exec command: {}, args: {}, time limit: {} ms", to_valid_utf8(program), render_args(args),
              time_limit.count());
  }
  auto path = resolve_program(program);
  if (!path) return {path.error(), false};
  auto run = platform::run_captured_within(*path, program, args, time_limit);
  if (!run) return {run.error(), false};
  if (run->timed_out) {
    return {make_error(fmt::format("program did not end within {} ms", time_limit.count())), true};
  }
  return {finished_run_outcome(std::move(*run)), false};
}

}  // namespace trevanquil
