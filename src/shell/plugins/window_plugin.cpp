// "window": facts about the program's window and its monitors, in physical pixels, and
// toggling maximised. Commands that change the window are not granted to the page.

#include "app/invoke_args.h"
#include "shell/builtin_config.h"
#include "shell/plugins/plugins.h"
#include "shell/shell_context.h"

namespace trevanquil {
namespace {

Json position_json(int x, int y) { return Json{{"x", x}, {"y", y}}; }
Json size_json(int width, int height) { return Json{{"width", width}, {"height", height}}; }

Json monitor_json(GdkMonitor* monitor) {
  if (!monitor) return Json();
  const int scale = gdk_monitor_get_scale_factor(monitor);
  GdkRectangle geometry;
  GdkRectangle work_area;
  gdk_monitor_get_geometry(monitor, &geometry);
  gdk_monitor_get_workarea(monitor, &work_area);
  const char* model = gdk_monitor_get_model(monitor);
  return Json{{"name", model ? Json(model) : Json()},
              {"position", position_json(geometry.x * scale, geometry.y * scale)},
              {"size", size_json(geometry.width * scale, geometry.height * scale)},
              {"workArea",
               {{"position", position_json(work_area.x * scale, work_area.y * scale)},
                {"size", size_json(work_area.width * scale, work_area.height * scale)}}},
              {"scaleFactor", static_cast<double>(scale)}};
}

// The window the call addresses: a "label" other than the program's one window is an
// error; none means the calling window.
Result<GtkWindow*> target_window(ShellContext& shell, const Json& args, std::string_view command) {
  auto label = optional_string_arg(args, "label", command);
  if (!label) return std::move(label).error();
  if (*label && **label != shell.window_label) return make_error("window not found: " + **label);
  if (!shell.window) return make_error("window not found: " + std::string(shell.window_label));
  return shell.window;
}

using WindowFact = Json (*)(GtkWindow* window, const Json& args);

PluginCommand window_fact(std::string_view command, WindowFact fact) {
  return answer_now([command = std::string(command), fact](ShellContext& shell, const Json& args) -> Result<Json> {
    auto window = target_window(shell, args, command);
    if (!window) return std::move(window).error();
    return fact(*window, args);
  });
}

int scale_of(GtkWindow* window) { return gtk_widget_get_scale_factor(GTK_WIDGET(window)); }

GdkWindowState state_of(GtkWindow* window) {
  GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window));
  return gdk_window ? gdk_window_get_state(gdk_window) : static_cast<GdkWindowState>(0);
}

GdkRectangle frame_of(GtkWindow* window) {
  GdkRectangle frame{0, 0, 0, 0};
  if (GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(window)))
    gdk_window_get_frame_extents(gdk_window, &frame);
  return frame;
}

}  // namespace

Plugin window_plugin() {
  Plugin plugin{"window", {}};
  const auto add = [&plugin](const char* command, WindowFact fact) {
    plugin.commands[command] = window_fact(command, fact);
  };

  add("title", [](GtkWindow* w, const Json&) -> Json {
    const char* title = gtk_window_get_title(w);
    return title ? title : "";
  });
  add("theme", [](GtkWindow*, const Json&) -> Json { return BUILTIN_CONFIG.window.dark_theme ? "dark" : "light"; });
  add("scale_factor", [](GtkWindow* w, const Json&) -> Json { return static_cast<double>(scale_of(w)); });
  add("inner_size", [](GtkWindow* w, const Json&) -> Json {
    int width = 0, height = 0;
    gtk_window_get_size(w, &width, &height);
    return size_json(width * scale_of(w), height * scale_of(w));
  });
  add("outer_size", [](GtkWindow* w, const Json&) -> Json {
    const GdkRectangle frame = frame_of(w);
    return size_json(frame.width * scale_of(w), frame.height * scale_of(w));
  });
  add("inner_position", [](GtkWindow* w, const Json&) -> Json {
    int x = 0, y = 0;
    if (GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(w))) gdk_window_get_origin(gdk_window, &x, &y);
    return position_json(x * scale_of(w), y * scale_of(w));
  });
  add("outer_position", [](GtkWindow* w, const Json&) -> Json {
    const GdkRectangle frame = frame_of(w);
    return position_json(frame.x * scale_of(w), frame.y * scale_of(w));
  });
  add("is_focused", [](GtkWindow* w, const Json&) -> Json { return static_cast<bool>(gtk_window_is_active(w)); });
  add("is_maximized", [](GtkWindow* w, const Json&) -> Json { return static_cast<bool>(gtk_window_is_maximized(w)); });
  add("is_minimized",
      [](GtkWindow* w, const Json&) -> Json { return (state_of(w) & GDK_WINDOW_STATE_ICONIFIED) != 0; });
  add("is_fullscreen",
      [](GtkWindow* w, const Json&) -> Json { return (state_of(w) & GDK_WINDOW_STATE_FULLSCREEN) != 0; });
  add("is_resizable", [](GtkWindow* w, const Json&) -> Json { return static_cast<bool>(gtk_window_get_resizable(w)); });
  add("is_maximizable",
      [](GtkWindow* w, const Json&) -> Json { return static_cast<bool>(gtk_window_get_resizable(w)); });
  add("is_minimizable", [](GtkWindow*, const Json&) -> Json { return true; });
  add("is_closable", [](GtkWindow* w, const Json&) -> Json { return static_cast<bool>(gtk_window_get_deletable(w)); });
  add("is_decorated", [](GtkWindow* w, const Json&) -> Json { return static_cast<bool>(gtk_window_get_decorated(w)); });
  add("is_visible",
      [](GtkWindow* w, const Json&) -> Json { return static_cast<bool>(gtk_widget_get_visible(GTK_WIDGET(w))); });
  add("current_monitor", [](GtkWindow* w, const Json&) -> Json {
    GdkWindow* gdk_window = gtk_widget_get_window(GTK_WIDGET(w));
    return gdk_window ? monitor_json(gdk_display_get_monitor_at_window(gdk_window_get_display(gdk_window), gdk_window))
                      : Json();
  });
  add("primary_monitor", [](GtkWindow* w, const Json&) -> Json {
    return monitor_json(gdk_display_get_primary_monitor(gtk_widget_get_display(GTK_WIDGET(w))));
  });
  add("available_monitors", [](GtkWindow* w, const Json&) -> Json {
    GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(w));
    Json monitors = Json::array();
    for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
      monitors.push_back(monitor_json(gdk_display_get_monitor(display, i)));
    }
    return monitors;
  });
  add("cursor_position", [](GtkWindow* w, const Json&) -> Json {
    GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(GTK_WIDGET(w)));
    int x = 0, y = 0;
    if (GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr)
      gdk_device_get_position(pointer, nullptr, &x, &y);
    return position_json(x * scale_of(w), y * scale_of(w));
  });
  plugin.commands["monitor_from_point"] = answer_now([](ShellContext& shell, const Json& args) -> Result<Json> {
    auto window = target_window(shell, args, "monitor_from_point");
    if (!window) return std::move(window).error();
    for (const char* axis : {"x", "y"}) {
      const auto value = args.is_object() ? args.find(axis) : args.end();
      if (value == args.end() || !value->is_number()) {
        return invalid_args(axis, "monitor_from_point", "expected a number");
      }
    }
    const int scale = scale_of(*window);
    GdkMonitor* monitor = gdk_display_get_monitor_at_point(gtk_widget_get_display(GTK_WIDGET(*window)),
                                                           static_cast<int>(args["x"].get<double>() / scale),
                                                           static_cast<int>(args["y"].get<double>() / scale));
    return monitor_json(monitor);
  });
  plugin.commands["internal_toggle_maximize"] = answer_now([](ShellContext& shell, const Json& args) -> Result<Json> {
    auto window = target_window(shell, args, "internal_toggle_maximize");
    if (!window) return std::move(window).error();
    if (gtk_window_get_resizable(*window)) {
      if (gtk_window_is_maximized(*window))
        gtk_window_unmaximize(*window);
      else
        gtk_window_maximize(*window);
    }
    return Json();
  });
  return plugin;
}

}  // namespace trevanquil
