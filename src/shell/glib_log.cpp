#include "shell/glib_log.h"

#include <glib.h>

#include <string>

#include "log/log.h"

namespace trevanquil {
namespace {

logging::Level level_of(GLogLevelFlags flags) {
  if (flags & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL)) return logging::Level::Error;
  if (flags & G_LOG_LEVEL_WARNING) return logging::Level::Warn;
  if (flags & (G_LOG_LEVEL_MESSAGE | G_LOG_LEVEL_INFO)) return logging::Level::Info;
  return logging::Level::Debug;
}

// "GLib-GIO" -> "glib::gio", "Gtk" -> "gtk"; no domain -> "glib".
std::string target_of(const char* domain) {
  if (!domain || !*domain) return "glib";
  std::string target;
  for (const char* c = domain; *c; ++c) {
    if (*c == '-')
      target += "::";
    else
      target += static_cast<char>(g_ascii_tolower(*c));
  }
  return target;
}

GLogWriterOutput write_to_facade(GLogLevelFlags flags, const GLogField* fields, gsize count, gpointer) {
  const logging::Level level = level_of(flags);
  if (static_cast<int>(level) > logging::MAX_ENABLED_LEVEL.load(std::memory_order_relaxed)) return G_LOG_WRITER_HANDLED;
  const char* domain = nullptr;
  std::string message;
  for (gsize i = 0; i < count; ++i) {
    const std::string_view key = fields[i].key;
    const auto* value = static_cast<const char*>(fields[i].value);
    if (!value) continue;
    const size_t length = fields[i].length < 0 ? std::char_traits<char>::length(value) : fields[i].length;
    if (key == "GLIB_DOMAIN")
      domain = value;
    else if (key == "MESSAGE")
      message.assign(value, length);
  }
  const std::string target = target_of(domain);
  if (logging::enabled(level, target)) logging::write(level, target, message);
  return G_LOG_WRITER_HANDLED;
}

}  // namespace

void route_glib_logs() { g_log_set_writer_func(write_to_facade, nullptr, nullptr); }

}  // namespace trevanquil
