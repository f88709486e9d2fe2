#include "shell/main_window.h"

#include "log/log.h"
#include "shell/app_icon.h"
#include "shell/app_origin.h"
#include "shell/builtin_config.h"
#include "shell/file_drop.h"
#include "shell/navigation_policy.h"
#include "shell/shutdown.h"

namespace trevanquil {
namespace {

constexpr std::string_view LOG_TARGET = "kestrix::shell::window";
constexpr int WINDOW_ICON_SIZE = 32;

void on_destroy(GtkWidget*, gpointer data) {
  auto& shell = *static_cast<ShellContext*>(data);
  shell.window = nullptr;
  shell.view = nullptr;
  handle_window_event(WindowEvent::Destroyed);
  gtk_main_quit();
}

// window.close() in the page, or WebKitWebDriver closing its window.
void on_view_close(WebKitWebView*, gpointer data) {
  auto& shell = *static_cast<ShellContext*>(data);
  if (shell.window) gtk_widget_destroy(GTK_WIDGET(shell.window));
}

void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  const char* uri = webkit_web_view_get_uri(view);
  log_debug(LOG_TARGET, "Page load {}: {}",
            event == WEBKIT_LOAD_STARTED      ? "started"
            : event == WEBKIT_LOAD_REDIRECTED ? "redirected"
            : event == WEBKIT_LOAD_COMMITTED  ? "committed"
                                              : "finished",
            uri ? uri : "");
  // The listeners of the page that was there are gone with it.
  if (event == WEBKIT_LOAD_COMMITTED) static_cast<ShellContext*>(data)->events.clear();
}

gboolean on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer) {
  log_error(LOG_TARGET, "The web process ended ({})",
            reason == WEBKIT_WEB_PROCESS_CRASHED                 ? "crashed"
            : reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "exceeded the memory limit"
                                                                 : "ended by the program");
  return FALSE;
}

void set_window_icon(GtkWindow* window) {
  auto* pixels = new std::vector<uint8_t>(render_app_icon(WINDOW_ICON_SIZE));
  GdkPixbuf* icon = gdk_pixbuf_new_from_data(
      pixels->data(), GDK_COLORSPACE_RGB, TRUE, 8, WINDOW_ICON_SIZE, WINDOW_ICON_SIZE, WINDOW_ICON_SIZE * 4,
      [](guchar*, gpointer owned) { delete static_cast<std::vector<uint8_t>*>(owned); }, pixels);
  gtk_window_set_icon(window, icon);
  g_object_unref(icon);
}

}  // namespace

void create_main_window(ShellContext& shell, WebKitWebContext* context, WebKitUserContentManager* manager,
                        bool automation) {
  const WindowConfig& config = BUILTIN_CONFIG.window;
  g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", config.dark_theme, nullptr);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), config.title);
  gtk_window_set_default_size(GTK_WINDOW(window), config.width, config.height);
  gtk_window_set_resizable(GTK_WINDOW(window), config.resizable);
  gtk_window_set_decorated(GTK_WINDOW(window), config.decorations);
  gtk_window_set_position(GTK_WINDOW(window), config.centered ? GTK_WIN_POS_CENTER : GTK_WIN_POS_NONE);
  gtk_window_set_role(GTK_WINDOW(window), config.label);
  set_window_icon(GTK_WINDOW(window));

  // WebKitGTK binds no zoom keys of its own, so the configured "off" needs nothing more.
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager",
                                            manager, "is-controlled-by-automation", automation, nullptr));
  WebKitSettings* settings = webkit_web_view_get_settings(view);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
  // The boot style sheet paints the page dark; the view starts dark too, so no white
  // flash is seen while it loads.
  const GdkRGBA background{17 / 255.0, 17 / 255.0, 27 / 255.0, 1.0};
  webkit_web_view_set_background_color(view, &background);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));

  shell.window = GTK_WINDOW(window);
  shell.view = view;
  shell.window_label = config.label;
  shell.events.set_script_runner([&shell](const std::string& script) {
    if (!shell.view) return;
    webkit_web_view_evaluate_javascript(shell.view, script.c_str(), static_cast<gssize>(script.size()), nullptr,
                                        nullptr, nullptr, nullptr, nullptr);
  });

  g_signal_connect(window, "destroy", G_CALLBACK(on_destroy), &shell);
  g_signal_connect(view, "close", G_CALLBACK(on_view_close), &shell);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), &shell);
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(on_web_process_terminated), nullptr);
  keep_on_app_origin(view);
  if (config.file_drop) report_file_drops(shell);
  // The start benchmark measures from here to the page's first paint.
  log_debug(LOG_TARGET, "Main window created");
}

void open_start_page(ShellContext& shell) {
  gtk_widget_show_all(GTK_WIDGET(shell.window));
  gtk_widget_grab_focus(GTK_WIDGET(shell.view));
  webkit_web_view_load_uri(shell.view, start_page_uri(BUILTIN_CONFIG.window.start_page).c_str());
}

}  // namespace trevanquil
