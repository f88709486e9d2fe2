#include "shell/file_drop.h"

#include <string>
#include <vector>

#include "lib/utf8.h"

namespace trevanquil {
namespace {

GdkAtom uri_list_target() { return gdk_atom_intern_static_string("text/uri-list"); }

// A drag that starts in the page itself (HTML drag and drop) is WebKit's own business.
bool from_outside(GtkWidget* view, GdkDragContext* context) { return gtk_drag_get_source_widget(context) != view; }

// These handlers run before WebKit's (its are the class handlers of run-last signals);
// answering TRUE or stopping the emission keeps WebKit from seeing an outside drag at all.
gboolean on_motion(GtkWidget* view, GdkDragContext* context, gint, gint, guint time, gpointer) {
  if (!from_outside(view, context)) return FALSE;
  gdk_drag_status(context, GDK_ACTION_COPY, time);
  return TRUE;
}

void on_leave(GtkWidget* view, GdkDragContext* context, guint, gpointer) {
  if (from_outside(view, context)) g_signal_stop_emission_by_name(view, "drag-leave");
}

gboolean on_drop(GtkWidget* view, GdkDragContext* context, gint, gint, guint time, gpointer) {
  if (!from_outside(view, context)) return FALSE;
  gtk_drag_get_data(view, context, uri_list_target(), time);
  return TRUE;
}

void on_data(GtkWidget* view, GdkDragContext* context, gint x, gint y, GtkSelectionData* data, guint, guint time,
             gpointer user) {
  if (!from_outside(view, context)) return;
  g_signal_stop_emission_by_name(view, "drag-data-received");
  auto& shell = *static_cast<ShellContext*>(user);
  std::vector<std::string> paths;
  if (gchar** uris = gtk_selection_data_get_uris(data)) {
    for (gchar** uri = uris; *uri; ++uri) {
      // Only local files have paths; dragged links and the like are left out.
      if (gchar* path = g_filename_from_uri(*uri, nullptr, nullptr)) {
        paths.push_back(to_valid_utf8(path));
        g_free(path);
      }
    }
    g_strfreev(uris);
  }
  gtk_drag_finish(context, !paths.empty(), FALSE, time);
  if (paths.empty()) return;
  const int scale = gtk_widget_get_scale_factor(view);
  shell.events.emit("drag-drop", Json{{"paths", paths}, {"position", {{"x", x * scale}, {"y", y * scale}}}});
}

}  // namespace

void report_file_drops(ShellContext& shell) {
  GtkWidget* view = GTK_WIDGET(shell.view);
  gtk_drag_dest_add_uri_targets(view);
  g_signal_connect(view, "drag-motion", G_CALLBACK(on_motion), nullptr);
  g_signal_connect(view, "drag-leave", G_CALLBACK(on_leave), nullptr);
  g_signal_connect(view, "drag-drop", G_CALLBACK(on_drop), nullptr);
  g_signal_connect(view, "drag-data-received", G_CALLBACK(on_data), &shell);
}

}  // namespace trevanquil
