#pragma once
// The level specification: "info", "warn,kestrix::lib=debug", "kestrix/regex".
// Module entries match targets by prefix; the longest matching entry wins.

#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace trevanquil::logging {

enum class Level;

class LevelFilter {
 public:
  // The specification "info".
  LevelFilter();

  // nullopt when any part of the text is invalid; the caller then falls back to "info".
  static std::optional<LevelFilter> parse(std::string_view spec);

  bool allows(Level level, std::string_view target, std::string_view message) const;
  bool allows_level(Level level, std::string_view target) const;
  Level max_level() const;
  bool has_message_pattern() const { return message_pattern_.has_value(); }

 private:
  struct Entry {
    std::string module;  // empty: the default level
    Level level;
  };
  std::vector<Entry> entries_;
  std::optional<std::regex> message_pattern_;
};

}  // namespace trevanquil::logging
