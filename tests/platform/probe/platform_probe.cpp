// platform_probe trash PATH        -> moves PATH to the trash
// platform_probe reveal PATH       -> shows PATH in the file manager
// platform_probe file-manager FILE -> serves org.freedesktop.FileManager1 on the session
//                                     bus, writing each ShowItems call's URIs to FILE;
//                                     prints "ready" once the name is owned.
// Prints "ok" or "error: <text>"; exit status 0 or 1.

#include <gio/gio.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/platform.h"

namespace {

// Introspection data for the one method the fake file manager declares: ShowItems, taking an array
// of URIs and a startup id.
const char* FILE_MANAGER_XML =
    "<node><interface name='org.freedesktop.FileManager1'>"
    "<method name='ShowItems'><arg type='as' name='uris' direction='in'/>"
    "<arg type='s' name='startup_id' direction='in'/></method>"
    "</interface></node>";

// Set by main before serving; each ShowItems call appends to this file.
std::string record_path;

// Any method call gets an empty reply so the caller never waits; only ShowItems also records its
// URIs, one per line.
void handle_call(GDBusConnection*, const char*, const char*, const char*, const char* method, GVariant* parameters,
                 GDBusMethodInvocation* invocation, gpointer) {
  if (std::strcmp(method, "ShowItems") == 0) {
    GVariantIter* uris = nullptr;
    const char* startup_id = nullptr;
    // "&s" borrows the startup id without a copy, while the iterator made for "as" is owned here
    // and freed below.
    g_variant_get(parameters, "(as&s)", &uris, &startup_id);
    // The file is opened per call in append mode, so several calls add up instead of overwriting
    // each other.
    std::ofstream out(record_path, std::ios::app);
    const char* uri = nullptr;
    while (g_variant_iter_next(uris, "&s", &uri)) out << uri << "\n";
    g_variant_iter_free(uris);
  }
  g_dbus_method_invocation_return_value(invocation, nullptr);
}

int serve_file_manager() {
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!bus) {
    std::printf("error: %s\n", error->message);
    return 1;
  }
  GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(FILE_MANAGER_XML, nullptr);
  static const GDBusInterfaceVTable vtable = {handle_call, nullptr, nullptr, {}};
  // Registers the handler at the FileManager1 object path with the first interface of the parsed
  // XML.
  g_dbus_connection_register_object(bus, "/org/freedesktop/FileManager1", info->interfaces[0], &vtable, nullptr,
                                    nullptr, nullptr);
  // The name is requested after the object is registered, so a caller who sees the name can call
  // ShowItems at once.
  GVariant* reply = g_dbus_connection_call_sync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
      g_variant_new("(su)", "org.freedesktop.FileManager1", 4u), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1,
      nullptr, &error);
  if (!reply) {
    std::printf("error: %s\n", error->message);
    return 1;
  }
  g_variant_unref(reply);
  std::printf("ready\n");
  // Stdout is a pipe in the test, so without this flush "ready" could stay buffered and the
  // waiting test would block.
  std::fflush(stdout);
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  // Serves calls until the process is killed.
  g_main_loop_run(loop);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Exit status 2 marks a wrong argument count, apart from the 0 and 1 of an action's result.
  if (argc != 3) return 2;
  const std::string action = argv[1];
  const std::string path = argv[2];
  if (action == "file-manager") {
    record_path = path;
    return serve_file_manager();
  }
  // An unknown action becomes an error Status and is printed as "error: unknown action" with
  // status 1.
  trevanquil::Status done = action == "trash"    ? trevanquil::platform::move_to_trash(path)
                            : action == "reveal" ? trevanquil::platform::reveal_in_file_manager(path)
                                                 : trevanquil::make_error("unknown action");
  if (done) std::printf("ok\n");
  else std::printf("error: %s\n", done.message().c_str());
  return done ? 0 : 1;
}
