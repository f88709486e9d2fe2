#include "log/log_filter.h"

#include <algorithm>
#include <cctype>

#include "log/log.h"

namespace trevanquil::logging {
namespace {

std::string_view trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

std::optional<Level> parse_level_word(std::string_view word) {
  std::string lower(word);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower == "off") return Level::Off;
  if (lower == "error") return Level::Error;
  if (lower == "warn") return Level::Warn;
  if (lower == "info") return Level::Info;
  if (lower == "debug") return Level::Debug;
  if (lower == "trace") return Level::Trace;
  return std::nullopt;
}

bool has_white_space(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

}  // namespace

LevelFilter::LevelFilter() { entries_.push_back({"", Level::Info}); }

std::optional<LevelFilter> LevelFilter::parse(std::string_view spec) {
  LevelFilter filter;
  filter.entries_.clear();

  std::string_view list = spec;
  const auto slash = spec.find('/');
  if (slash != std::string_view::npos) {
    list = spec.substr(0, slash);
    const std::string_view pattern = spec.substr(slash + 1);
    if (pattern.find('/') != std::string_view::npos) return std::nullopt;
    try {
      filter.message_pattern_.emplace(std::string(pattern));
    } catch (const std::regex_error&) {
      return std::nullopt;
    }
  }

  size_t start = 0;
  while (start <= list.size()) {
    const auto comma = list.find(',', start);
    const auto end = comma == std::string_view::npos ? list.size() : comma;
    const std::string_view entry = trim(list.substr(start, end - start));
    start = end + 1;
    if (!entry.empty()) {
      const auto equals = entry.find('=');
      if (equals == std::string_view::npos) {
        if (const auto level = parse_level_word(entry)) {
          filter.entries_.push_back({"", *level});
        } else {
          if (has_white_space(entry)) return std::nullopt;
          filter.entries_.push_back({std::string(entry), Level::Trace});
        }
      } else {
        if (entry.find('=', equals + 1) != std::string_view::npos) return std::nullopt;
        const std::string_view module = entry.substr(0, equals);
        const std::string_view word = entry.substr(equals + 1);
        if (has_white_space(module)) return std::nullopt;
        Level level = Level::Trace;
        if (!word.empty()) {
          const auto parsed = parse_level_word(word);
          if (!parsed) return std::nullopt;
          level = *parsed;
        }
        filter.entries_.push_back({std::string(module), level});
      }
    }
    if (comma == std::string_view::npos) break;
  }
  return filter;
}

bool LevelFilter::allows_level(Level level, std::string_view target) const {
  const Entry* best = nullptr;
  for (const auto& entry : entries_) {
    const bool matches = entry.module.empty() || target.substr(0, entry.module.size()) == entry.module;
    if (!matches) continue;
    if (!best || entry.module.size() >= best->module.size()) best = &entry;
  }
  return best && level != Level::Off && static_cast<int>(level) <= static_cast<int>(best->level);
}

bool LevelFilter::allows(Level level, std::string_view target, std::string_view message) const {
  if (!allows_level(level, target)) return false;
  if (!message_pattern_) return true;
  return std::regex_search(message.begin(), message.end(), *message_pattern_);
}

Level LevelFilter::max_level() const {
  int max = 0;
  for (const auto& entry : entries_) max = std::max(max, static_cast<int>(entry.level));
  return static_cast<Level>(max);
}

}  // namespace trevanquil::logging
