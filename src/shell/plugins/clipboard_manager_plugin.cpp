// "clipboard-manager": reading the clipboard's text. Writing is not granted to the page.

#include <memory>

#include "lib/utf8.h"
#include "shell/plugins/plugins.h"
#include "shell/shell_context.h"

namespace trevanquil {

Plugin clipboard_manager_plugin() {
  Plugin plugin{"clipboard-manager", {}};
  plugin.commands["read"] = [](ShellContext&, const Json&, PluginReply reply) {
    GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    gtk_clipboard_request_text(
        clipboard,
        [](GtkClipboard*, const gchar* text, gpointer data) {
          std::unique_ptr<PluginReply> pending(static_cast<PluginReply*>(data));
          // An empty clipboard, or one without text, reads as the empty text.
          (*pending)(Json(text ? to_valid_utf8(text) : std::string()));
        },
        new PluginReply(std::move(reply)));
  };
  return plugin;
}

}  // namespace trevanquil
