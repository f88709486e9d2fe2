#pragma once
// GLib, GTK and WebKit report through GLib's structured log; their lines go through the
// program's logging facade with their own targets ("gtk", "glib::gio", "webkit", ...).

namespace trevanquil {

// Installs the writer; call once, before anything logs.
void route_glib_logs();

}  // namespace trevanquil
