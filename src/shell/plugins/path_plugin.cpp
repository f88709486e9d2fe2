// "path": path texts taken apart and put together, by the same "/" rules as the rest of
// the program, and the well-known folders by name.

#include <glib.h>

#include <filesystem>
#include <map>
#include <vector>

#include "app/invoke_args.h"
#include "lib/app_dirs.h"
#include "lib/paths.h"
#include "lib/utf8.h"
#include "shell/plugins/plugins.h"

namespace trevanquil {
namespace {

// Lexical clean-up: runs of "/" become one, "." pieces go, ".." takes away the piece
// before it (at the root it is dropped; at the start of a relative path it stays).
std::string normalize(const std::string& path) {
  const bool absolute = !path.empty() && path.front() == '/';
  std::vector<std::string> pieces;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t end = std::min(path.find('/', start), path.size());
    const std::string piece = path.substr(start, end - start);
    if (piece == "..") {
      if (!pieces.empty() && pieces.back() != "..")
        pieces.pop_back();
      else if (!absolute)
        pieces.push_back(piece);
    } else if (!piece.empty() && piece != ".") {
      pieces.push_back(piece);
    }
    start = end + 1;
  }
  std::string normalized = absolute ? "/" : "";
  for (size_t i = 0; i < pieces.size(); ++i) normalized += (i ? "/" : "") + pieces[i];
  return normalized.empty() ? "." : normalized;
}

Result<std::vector<std::string>> paths_arg(const Json& args, std::string_view command) {
  const auto found = args.is_object() ? args.find("paths") : args.end();
  if (found == args.end())
    return invalid_args("paths", command, "command " + std::string(command) + " missing required key paths");
  if (!found->is_array()) return invalid_args("paths", command, "invalid type: expected a list of strings");
  std::vector<std::string> paths;
  for (const Json& path : *found) {
    if (!path.is_string()) return invalid_args("paths", command, "invalid type: expected a list of strings");
    paths.push_back(path.get<std::string>());
  }
  return paths;
}

std::string joined(const std::vector<std::string>& paths, std::string base = {}) {
  for (const std::string& path : paths) base = base.empty() ? path : join_path(base, path);
  return base;
}

// The folders "resolve_directory" knows, by name.
Result<std::string> base_directory(const std::string& name) {
  const auto special = [](GUserDirectory directory) -> Result<std::string> {
    const char* folder = g_get_user_special_dir(directory);
    if (!folder) return make_error("The folder is not configured for this user");
    return std::string(folder);
  };
  const auto below_app_data = [](const char* child) -> Result<std::string> {
    auto app_data = get_app_data_dir();
    if (!app_data) return app_data;
    return *app_data + child;
  };
  if (name == "Home") return std::string(g_get_home_dir());
  if (name == "Temp") return std::string(g_get_tmp_dir());
  if (name == "Config") return std::string(g_get_user_config_dir());
  if (name == "Data" || name == "LocalData") return std::string(g_get_user_data_dir());
  if (name == "Cache") return std::string(g_get_user_cache_dir());
  if (name == "Audio") return special(G_USER_DIRECTORY_MUSIC);
  if (name == "Desktop") return special(G_USER_DIRECTORY_DESKTOP);
  if (name == "Document") return special(G_USER_DIRECTORY_DOCUMENTS);
  if (name == "Download") return special(G_USER_DIRECTORY_DOWNLOAD);
  if (name == "Picture") return special(G_USER_DIRECTORY_PICTURES);
  if (name == "Public") return special(G_USER_DIRECTORY_PUBLIC_SHARE);
  if (name == "Template") return special(G_USER_DIRECTORY_TEMPLATES);
  if (name == "Video") return special(G_USER_DIRECTORY_VIDEOS);
  if (name == "Font") return std::string(g_get_user_data_dir()) + "/fonts";
  if (name == "AppData" || name == "AppLocalData" || name == "AppConfig") return below_app_data("");
  if (name == "AppCache") return std::string(g_get_user_cache_dir()) + "/Trevanquil";
  if (name == "AppLog") return below_app_data("/logs");
  if (name == "Resource") return get_resources_dir();
  if (name == "Executable") return get_exe_dir();
  return make_error("Unknown base directory: " + name);
}

Result<Json> text_answer(std::string path) { return Json(to_valid_utf8(path)); }

}  // namespace

Plugin path_plugin() {
  Plugin plugin{"path", {}};
  plugin.commands["normalize"] = answer_now([](ShellContext&, const Json& args) -> Result<Json> {
    auto path = string_arg(args, "path", "normalize");
    if (!path) return std::move(path).error();
    return text_answer(normalize(*path));
  });
  plugin.commands["join"] = answer_now([](ShellContext&, const Json& args) -> Result<Json> {
    auto paths = paths_arg(args, "join");
    if (!paths) return std::move(paths).error();
    return text_answer(joined(*paths));
  });
  plugin.commands["resolve"] = answer_now([](ShellContext&, const Json& args) -> Result<Json> {
    auto paths = paths_arg(args, "resolve");
    if (!paths) return std::move(paths).error();
    std::error_code error;
    const std::string current = std::filesystem::current_path(error).string();
    if (error) return make_error("Failed to read the current folder: " + error.message());
    return text_answer(normalize(joined(*paths, current)));
  });
  plugin.commands["dirname"] = answer_now([](ShellContext&, const Json& args) -> Result<Json> {
    auto path = string_arg(args, "path", "dirname");
    if (!path) return std::move(path).error();
    auto parent = parent_path(*path);
    if (!parent) return make_error("The path has no parent: " + *path);
    return text_answer(*parent);
  });
  plugin.commands["basename"] = answer_now([](ShellContext&, const Json& args) -> Result<Json> {
    auto path = string_arg(args, "path", "basename");
    if (!path) return std::move(path).error();
    auto ext = optional_string_arg(args, "ext", "basename");
    if (!ext) return std::move(ext).error();
    auto name = file_name_of(*path);
    if (!name) return make_error("The path has no file name: " + *path);
    if (*ext && !(*ext)->empty() && name->size() > (*ext)->size() && name->ends_with(**ext)) {
      name->resize(name->size() - (*ext)->size());
    }
    return text_answer(*name);
  });
  plugin.commands["extname"] = answer_now([](ShellContext&, const Json& args) -> Result<Json> {
    auto path = string_arg(args, "path", "extname");
    if (!path) return std::move(path).error();
    return text_answer(split_path(*path).ext);
  });
  plugin.commands["is_absolute"] = answer_now([](ShellContext&, const Json& args) -> Result<Json> {
    auto path = string_arg(args, "path", "is_absolute");
    if (!path) return std::move(path).error();
    return Json(!path->empty() && path->front() == '/');
  });
  plugin.commands["resolve_directory"] = answer_now([](ShellContext&, const Json& args) -> Result<Json> {
    auto directory = string_arg(args, "directory", "resolve_directory");
    if (!directory) return std::move(directory).error();
    auto path = optional_string_arg(args, "path", "resolve_directory");
    if (!path) return std::move(path).error();
    auto base = base_directory(*directory);
    if (!base) return std::move(base).error();
    return text_answer(*path && !(*path)->empty() ? join_path(*base, **path) : *base);
  });
  return plugin;
}

}  // namespace trevanquil
