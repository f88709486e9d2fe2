// Desktop services through GIO: the freedesktop trash, default applications and the
// file manager's D-Bus interface.

#include <gio/gio.h>

#include <memory>

#include "platform/platform.h"

namespace trevanquil::platform {
namespace {

struct GObjectUnref {
  void operator()(gpointer object) const {
    if (object) g_object_unref(object);
  }
};
template <class T>
using GPtr = std::unique_ptr<T, GObjectUnref>;

struct GErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;

struct GFreeText {
  void operator()(char* text) const { g_free(text); }
};
using GText = std::unique_ptr<char, GFreeText>;

Error gio_error(const GErrorPtr& error, const char* fallback) {
  return make_error(error && error->message ? error->message : fallback);
}

constexpr int FILE_MANAGER_TIMEOUT_MS = 10000;

// ShowItems on the session bus. A connection of our own each time, so the bus address
// is read afresh and no process-wide connection is kept for this rare call.
Status show_items_over_dbus(const std::string& uri) {
  GError* raw_error = nullptr;
  GText address(g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &raw_error));
  GErrorPtr error(raw_error);
  if (!address) return gio_error(error, "No session bus");
  raw_error = nullptr;
  GPtr<GDBusConnection> connection(g_dbus_connection_new_for_address_sync(
      address.get(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &raw_error));
  error.reset(raw_error);
  if (!connection) return gio_error(error, "Cannot connect to the session bus");

  const char* uris[] = {uri.c_str(), nullptr};
  raw_error = nullptr;
  GVariant* reply = g_dbus_connection_call_sync(
      connection.get(), "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
      "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(^ass)", uris, ""), nullptr,
      G_DBUS_CALL_FLAGS_NONE, FILE_MANAGER_TIMEOUT_MS, nullptr, &raw_error);
  error.reset(raw_error);
  g_dbus_connection_close_sync(connection.get(), nullptr, nullptr);
  if (!reply) return gio_error(error, "ShowItems failed");
  g_variant_unref(reply);
  return {};
}

}  // namespace

Status move_to_trash(const std::string& path) {
  GPtr<GFile> file(g_file_new_for_path(path.c_str()));
  GError* raw_error = nullptr;
  const gboolean trashed = g_file_trash(file.get(), nullptr, &raw_error);
  GErrorPtr error(raw_error);
  if (!trashed) return gio_error(error, "Cannot move to trash");
  return {};
}

Status open_uri_with_default_app(const std::string& uri) {
  GError* raw_error = nullptr;
  const gboolean launched = g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &raw_error);
  GErrorPtr error(raw_error);
  if (!launched) return gio_error(error, "Cannot open the address");
  return {};
}

Status reveal_in_file_manager(const std::string& path) {
  GPtr<GFile> file(g_file_new_for_path(path.c_str()));
  GText uri(g_file_get_uri(file.get()));
  if (show_items_over_dbus(uri.get())) return {};
  GPtr<GFile> parent(g_file_get_parent(file.get()));
  GText folder_uri(g_file_get_uri(parent ? parent.get() : file.get()));
  return open_uri_with_default_app(folder_uri.get());
}

}  // namespace trevanquil::platform
