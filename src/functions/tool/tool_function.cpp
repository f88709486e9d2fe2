/*
 * Checks tool definitions of type "tool.exe" or "tool.model", resolves where their program or
 * model file lies, and writes them back as JSON. build_tool_function runs the type check, then the
 * shared basics, then the bin path lookup and resolution, then the version-argument rule, and
 * stops at the first failure.
 */
#include "functions/tool/tool_function.h"

#include <fmt/format.h>

#include "functions/common/definition_basics.h"
#include "lib/app_dirs.h"
#include "lib/contained_path.h"
#include "lib/paths.h"
#include "lib/utf8.h"

namespace trevanquil {
namespace {

// The platform's entry, else "*". A platform entry that exists decides even when it is null.
Result<std::string> written_bin_path(const Json& paths) {
  const Json* entry = nullptr;
  if (paths.is_object()) {
    if (const auto found = paths.find(current_platform()); found != paths.end()) {
      entry = &*found;
    } else if (const auto any = paths.find("*"); any != paths.end()) {
      entry = &*any;
    }
  }
  if (!entry || entry->is_null()) return make_error("Not found bin path for current platform");
  // A present non-text entry, such as a number, yields "" rather than an error.
  // resolve_tool_bin_path then returns that "" unchanged, since it holds no "/".
  return entry->is_string() ? entry->get<std::string>() : std::string();
}

std::vector<std::string> version_arguments(const Json& value) {
  std::vector<std::string> args;
  if (!value.is_array()) return args;
  // Non-text arguments become "", so ["--version", 1] gives two arguments, the second empty, and
  // the list still counts as non-empty for tool.exe.
  for (const auto& element : value) args.push_back(element.is_string() ? element.get<std::string>() : std::string());
  return args;
}

}  // namespace

Result<std::string> resolve_tool_bin_path(const std::string& written) {
  // Texts without "/", such as "tool", and absolute paths are returned unchanged. Only relative
  // paths containing "/" are placed below the application data folder. Testing for "/" first also
  // keeps front() from being read on an empty text.
  if (written.find('/') == std::string::npos || written.front() == '/') return written;
  // A relative path that would lead outside the folder is refused before any joining is done.
  if (!stays_below_when_joined(written)) {
    return make_error(fmt::format("Tool path leads outside the application data folder: {}", written));
  }
  auto app_data = get_app_data_dir();
  if (!app_data) return app_data;
  // Piece by piece, so an empty piece (a doubled or trailing "/") adds at most one "/".
  std::string path = *app_data;
  size_t start = 0;
  for (;;) {
    const auto slash = written.find('/', start);
    // For example, "bin//x/" joins "bin", "", "x" and "" in turn onto the data folder.
    path = join_path(path, std::string_view(written).substr(start, slash - start));
    if (slash == std::string::npos) return path;
    start = slash + 1;
  }
}

Result<ToolFunction> build_tool_function(const std::string& name, const Json& config, const std::string& worker_file,
                                         const std::string& worker_utils_file) {
  std::string type = member_text(config, "type");
  if (type != "tool.exe" && type != "tool.model") {
    return make_error(fmt::format("Ignore the function, unknown type: {}", type));
  }
  auto basics = read_definition_basics(config);
  if (!basics) return std::move(basics).error();

  const Json& bin = member_or_null(config, "bin");
  const Json& paths = member_or_null(bin, "path");
  // Only a missing bin.path is reported here; an object that lacks both the platform entry and "*"
  // fails in written_bin_path instead.
  if (paths.is_null()) return make_error("Not found `bin.path` key in config data");
  auto written = written_bin_path(paths);
  if (!written) return std::move(written).error();
  auto bin_path = resolve_tool_bin_path(*written);
  if (!bin_path) return std::move(bin_path).error();

  auto args = version_arguments(member_or_null(bin, "version_arguments"));
  // Only tool.exe needs version arguments, because the availability check runs the program with
  // them; a tool.model may leave them out.
  if (type == "tool.exe" && args.empty()) {
    return make_error("Missing `version_arguments` in config data for tool.exe");
  }
  const Json& required = member_or_null(bin, "required_version");

  ToolFunction tool;
  tool.name = name;
  tool.func_type = std::move(type);
  tool.profile = std::move(basics->profile);
  tool.matches = std::move(basics->matches);
  tool.worker_file = worker_file;
  tool.worker_utils_file = worker_utils_file;
  tool.bin_path = to_valid_utf8(*bin_path);
  tool.bin_version_args = std::move(args);
  // A missing required_version gives two empty bounds, since member_text reads "" from null.
  tool.required_bin_version = VersionBounds{member_text(required, "min"), member_text(required, "max")};
  tool.installation = member_or_null(bin, "installation");
  return tool;
}

Json tool_function_to_json(const ToolFunction& tool) {
  return Json{{"available", tool.available},
              {"bin_path", tool.bin_path},
              {"bin_version_args", tool.bin_version_args},
              {"func_type", tool.func_type},
              {"installation", tool.installation},
              {"matches", function_matches_to_json(tool.matches)},
              {"name", tool.name},
              {"profile", function_profile_to_json(tool.profile)},
              {"required_bin_version", version_bounds_to_json(tool.required_bin_version)},
              {"version", tool.version},
              {"worker_file", tool.worker_file},
              {"worker_utils_file", tool.worker_utils_file}};
}

ToolFunction clone_tool_function(const ToolFunction& tool) { return tool; }

}  // namespace trevanquil
