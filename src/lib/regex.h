#pragma once
// Regular expressions on PCRE2: UTF and Unicode properties on (\w, \d, \s and \b are
// Unicode-aware), "$" only at the very end, JIT when the machine offers it.
//
// Every search runs under a match limit. A pattern that would backtrack past it fails at
// once with an error naming the limit instead of holding its thread for ages. The step
// limit applies to each start position; one RegexSearch (one operation over one text)
// also has one processor-time budget across every position and every call, so a
// pattern that is merely slow at each of many positions is stopped too.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "lib/result.h"

namespace trevanquil {

// Backtracking steps one search may take before it gives up.
inline constexpr uint32_t REGEX_MATCH_LIMIT = 10'000'000;

// Processor time one search over a text may use: a base plus a share per byte, so
// large texts still get through at no less than 10 MB/s.
inline constexpr uint64_t REGEX_TIME_BASE_NS = 2'000'000'000;
inline constexpr uint64_t REGEX_TIME_PER_BYTE_NS = 100;

struct RegexSpan {
  size_t start = 0;
  size_t end = 0;
};

class Regex {
 public:
  // The compiled pattern, or the engine's description of the fault (with its offset).
  static Result<Regex> compile(std::string_view pattern);

  // Number of capture groups, group 0 not counted.
  uint32_t capture_count() const { return capture_count_; }

  struct Code;

 private:
  friend class RegexSearch;
  explicit Regex(std::shared_ptr<const Code> code, uint32_t capture_count)
      : code_(std::move(code)), capture_count_(capture_count) {}
  std::shared_ptr<const Code> code_;
  uint32_t capture_count_ = 0;
};

// Searches one subject repeatedly with reused match memory. The subject must be valid
// UTF-8 and outlive the search. Not thread-safe; one per thread.
class RegexSearch {
 public:
  RegexSearch(const Regex& regex, std::string_view subject);
  ~RegexSearch();
  RegexSearch(const RegexSearch&) = delete;
  RegexSearch& operator=(const RegexSearch&) = delete;

  // Looks for the leftmost match starting at or after byte `offset` (a character
  // boundary). Answers whether one was found; fails when a limit is hit.
  Result<bool> find_from(size_t offset);

  // Of the last successful find: the whole match, and group `n` when it took part
  // (nullopt when it did not, which differs from an empty group).
  RegexSpan match() const;
  std::optional<RegexSpan> group(uint32_t n) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Calls `on_match` with the text of every successive non-overlapping match, left to right.
// An empty match that begins where the previous match ended is skipped and the search
// moves on one character. Fails, after the matches before it, when a limit is hit.
Status regex_for_each_match(const Regex& regex, std::string_view subject,
                            const std::function<void(std::string_view)>& on_match);

// Whether the pattern matches anywhere in the subject.
Result<bool> regex_is_match(const Regex& regex, std::string_view subject);

}  // namespace trevanquil
