// "dialog": the open and save dialogs (GTK's native file chooser, modal to the window).
// In automation mode a test may answer them instead (see shell/automation.h).

#include <fmt/format.h>

#include <memory>
#include <vector>

#include "app/invoke_args.h"
#include "lib/paths.h"
#include "lib/utf8.h"
#include "shell/automation.h"
#include "shell/plugins/plugins.h"
#include "shell/shell_context.h"

namespace trevanquil {
namespace {

struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;
};

struct DialogOptions {
  bool directory = false;
  bool multiple = false;
  std::vector<FileFilter> filters;
  std::optional<std::string> default_path;
  std::optional<std::string> title;
};

Error bad_options(std::string_view command, std::string_view detail) {
  return invalid_args("options", command, detail);
}

// One member of the options object: absent and null read as not given.
const Json* option(const Json& options, const char* name) {
  const auto found = options.find(name);
  return found == options.end() || found->is_null() ? nullptr : &*found;
}

Result<DialogOptions> read_options(const Json& args, std::string_view command) {
  DialogOptions options;
  const auto found = args.is_object() ? args.find("options") : args.end();
  if (found == args.end() || found->is_null()) return options;
  const Json& given = *found;
  if (!given.is_object())
    return bad_options(command, fmt::format("invalid type: {}, expected an object", given.type_name()));
  for (const auto& [name, target] :
       {std::pair{"directory", &options.directory}, std::pair{"multiple", &options.multiple}}) {
    const Json* value = option(given, name);
    if (!value) continue;
    if (!value->is_boolean()) return bad_options(command, fmt::format("`{}` must be a boolean", name));
    *target = value->get<bool>();
  }
  for (const auto& [name, target] :
       {std::pair{"defaultPath", &options.default_path}, std::pair{"title", &options.title}}) {
    const Json* value = option(given, name);
    if (!value) continue;
    if (!value->is_string()) return bad_options(command, fmt::format("`{}` must be a string", name));
    *target = value->get<std::string>();
  }
  if (const Json* filters = option(given, "filters")) {
    constexpr const char* FILTERS_SHAPE = "`filters` must be a list of {name, extensions: [strings]}";
    if (!filters->is_array()) return bad_options(command, FILTERS_SHAPE);
    for (const Json& filter : *filters) {
      const Json* name = filter.is_object() ? option(filter, "name") : nullptr;
      const Json* extensions = filter.is_object() ? option(filter, "extensions") : nullptr;
      if (!name || !name->is_string() || !extensions || !extensions->is_array())
        return bad_options(command, FILTERS_SHAPE);
      FileFilter parsed{name->get<std::string>(), {}};
      for (const Json& extension : *extensions) {
        if (!extension.is_string()) return bad_options(command, FILTERS_SHAPE);
        parsed.extensions.push_back(extension.get<std::string>());
      }
      options.filters.push_back(std::move(parsed));
    }
  }
  return options;
}

// "png" matches "*.png" in any ASCII case; "*" matches everything.
std::string extension_pattern(const std::string& extension) {
  if (extension == "*") return "*";
  std::string pattern = "*.";
  for (unsigned char c : extension) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
      pattern += fmt::format("[{}{}]", static_cast<char>(std::tolower(c)), static_cast<char>(std::toupper(c)));
    } else if (c == '[' || c == ']' || c == '*' || c == '?' || c == '\\') {
      pattern += fmt::format("[{}]", static_cast<char>(c));
    } else {
      pattern += static_cast<char>(c);
    }
  }
  return pattern;
}

void apply_default_path(GtkFileChooser* chooser, const std::string& path, bool saving) {
  if (g_file_test(path.c_str(), G_FILE_TEST_IS_DIR)) {
    gtk_file_chooser_set_current_folder(chooser, path.c_str());
    return;
  }
  const auto parent = parent_path(path);
  if (parent && !parent->empty() && g_file_test(parent->c_str(), G_FILE_TEST_IS_DIR)) {
    gtk_file_chooser_set_current_folder(chooser, parent->c_str());
  }
  const auto name = file_name_of(path);
  if (!name) return;
  if (saving)
    gtk_file_chooser_set_current_name(chooser, name->c_str());
  else if (g_file_test(path.c_str(), G_FILE_TEST_EXISTS))
    gtk_file_chooser_set_filename(chooser, path.c_str());
}

struct PendingDialog {
  GtkFileChooserNative* dialog;
  bool multiple;
  bool saving;
  PluginReply reply;
};

void on_response(GtkNativeDialog* native, gint response, gpointer data) {
  std::unique_ptr<PendingDialog> pending(static_cast<PendingDialog*>(data));
  Json answer;  // null: cancelled
  if (response == GTK_RESPONSE_ACCEPT) {
    GSList* files = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(native));
    std::vector<std::string> paths;
    for (GSList* item = files; item; item = item->next) paths.push_back(to_valid_utf8(static_cast<char*>(item->data)));
    g_slist_free_full(files, g_free);
    if (pending->multiple && !pending->saving)
      answer = paths;
    else if (!paths.empty())
      answer = paths.front();
  }
  g_object_unref(pending->dialog);
  pending->reply(std::move(answer));
}

void show_dialog(ShellContext& shell, const DialogOptions& options, bool saving, PluginReply reply) {
  const GtkFileChooserAction action = saving              ? GTK_FILE_CHOOSER_ACTION_SAVE
                                      : options.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                                                          : GTK_FILE_CHOOSER_ACTION_OPEN;
  const std::string title = options.title.value_or(saving ? "Save" : options.directory ? "Open Folder" : "Open");
  GtkFileChooserNative* dialog =
      gtk_file_chooser_native_new(title.c_str(), shell.window, action, saving ? "_Save" : "_Open", "_Cancel");
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  gtk_file_chooser_set_select_multiple(chooser, options.multiple && !saving);
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  for (const FileFilter& filter : options.filters) {
    GtkFileFilter* gtk_filter = gtk_file_filter_new();
    gtk_file_filter_set_name(gtk_filter, filter.name.c_str());
    for (const std::string& extension : filter.extensions) {
      gtk_file_filter_add_pattern(gtk_filter, extension_pattern(extension).c_str());
    }
    gtk_file_chooser_add_filter(chooser, gtk_filter);  // takes the floating reference
  }
  if (options.default_path) apply_default_path(chooser, *options.default_path, saving);

  auto* pending = new PendingDialog{dialog, options.multiple, saving, std::move(reply)};
  g_signal_connect(dialog, "response", G_CALLBACK(on_response), pending);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

PluginCommand dialog_command(bool saving) {
  const char* command = saving ? "save" : "open";
  return [saving, command](ShellContext& shell, const Json& args, PluginReply reply) {
    auto options = read_options(args, command);
    if (!options) return reply(std::move(options).error());
    if (auto answers = dialog_answers_file()) {
      const Json given = args.is_object() && args.contains("options") ? args["options"] : Json();
      return reply(take_dialog_answer(*answers, command, given));
    }
    show_dialog(shell, *options, saving, std::move(reply));
  };
}

}  // namespace

Plugin dialog_plugin() {
  Plugin plugin{"dialog", {}};
  plugin.commands["open"] = dialog_command(false);
  plugin.commands["save"] = dialog_command(true);
  return plugin;
}

}  // namespace trevanquil
