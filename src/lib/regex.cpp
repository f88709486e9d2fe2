#include "lib/regex.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>

#include "platform/thread_clock.h"

namespace trevanquil {

struct Regex::Code {
  pcre2_code* code = nullptr;
  bool jit = false;
  // Whether a search may be cut into windows of start positions: not when the pattern
  // asserts the search's start (\G) or steers the advance itself ((*COMMIT), (*SKIP)).
  bool windowed = true;
  ~Code() { pcre2_code_free(code); }
};

namespace {

std::string engine_message(int error_code) {
  PCRE2_UCHAR buffer[256];
  const int length = pcre2_get_error_message(error_code, buffer, sizeof buffer);
  if (length < 0) return fmt::format("error {}", error_code);
  return std::string(reinterpret_cast<const char*>(buffer), static_cast<size_t>(length));
}

// The match failures that mean "gave up", each named with the limit that stopped it.
Error search_failure(int error_code) {
  switch (error_code) {
    case PCRE2_ERROR_MATCHLIMIT:
      return make_error(fmt::format(
          "regular expression stopped: it exceeded the match limit of {} backtracking steps", REGEX_MATCH_LIMIT));
    case PCRE2_ERROR_DEPTHLIMIT:
    case PCRE2_ERROR_HEAPLIMIT:
    case PCRE2_ERROR_JIT_STACKLIMIT:
      return make_error(fmt::format("regular expression stopped: it exceeded the engine's memory limit ({})",
                                    engine_message(error_code)));
    default:
      return make_error(fmt::format("regular expression failed: {}", engine_message(error_code)));
  }
}

Error time_limit_failure(uint64_t budget_ns) {
  return make_error(fmt::format("regular expression stopped: it exceeded the match limit of {} ms of processor time "
                                "for this text",
                                budget_ns / 1'000'000));
}

// Start positions one call may try: a call with no match walks its whole window, so the
// window grows while calls are quick and shrinks when they are slow, which keeps every
// call short enough for the budget to be checked between them.
constexpr size_t WINDOW_START = 256;
constexpr size_t WINDOW_MAX = size_t{1} << 24;
constexpr auto QUICK_CALL = std::chrono::milliseconds(1);
constexpr auto SLOW_CALL = std::chrono::milliseconds(10);
constexpr unsigned MATCHES_PER_CLOCK_READ = 64;
constexpr size_t QUICK_SPAN = 64;
// How often the (costlier) processor clock is read, in wall time.
constexpr auto BUDGET_CHECK_INTERVAL = std::chrono::milliseconds(20);

size_t next_char_boundary(std::string_view text, size_t offset) {
  ++offset;
  while (offset < text.size() && (static_cast<unsigned char>(text[offset]) & 0xC0) == 0x80) ++offset;
  return offset;
}

// JIT code recurses on its own stack; deep but legitimate patterns need more than the
// 32 KiB default, while the match limit still bounds the time.
constexpr size_t JIT_STACK_START = 32 * 1024;
constexpr size_t JIT_STACK_MAX = 8 * 1024 * 1024;

}  // namespace

Result<Regex> Regex::compile(std::string_view pattern) {
  int error_code = 0;
  PCRE2_SIZE error_offset = 0;
  const uint32_t options = PCRE2_UTF | PCRE2_UCP | PCRE2_DOLLAR_ENDONLY | PCRE2_USE_OFFSET_LIMIT;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), options,
                                   &error_code, &error_offset, nullptr);
  if (!code) {
    return make_error(fmt::format("{} at offset {}", engine_message(error_code), error_offset));
  }
  auto owned = std::make_shared<Code>();
  owned->code = code;
  owned->jit = pcre2_jit_compile(code, PCRE2_JIT_COMPLETE) == 0;
  for (const std::string_view start_bound : {"\\G", "(*COMMIT", "(*SKIP"}) {
    if (pattern.find(start_bound) != std::string_view::npos) owned->windowed = false;
  }
  uint32_t capture_count = 0;
  pcre2_pattern_info(code, PCRE2_INFO_CAPTURECOUNT, &capture_count);
  return Regex(std::move(owned), capture_count);
}

struct RegexSearch::State {
  std::shared_ptr<const Regex::Code> code;
  std::string_view subject;
  pcre2_match_data* data = nullptr;
  pcre2_match_context* context = nullptr;
  pcre2_jit_stack* jit_stack = nullptr;
  uint32_t pair_count = 0;
  uint64_t budget_ns = 0;
  uint64_t cpu_start_ns = 0;
  std::chrono::steady_clock::time_point last_check;
  // The clock is read after calls that found nothing and after every few matches: a
  // find-all over many matches would otherwise spend a good share of its time reading it.
  std::chrono::steady_clock::time_point last_read;
  unsigned unread_matches = 0;
  size_t window = WINDOW_START;

  // Fails once the search has used its processor-time budget.
  Status spend(std::chrono::steady_clock::time_point now) {
    if (now - last_check < BUDGET_CHECK_INTERVAL) return {};
    last_check = now;
    if (platform::thread_cpu_ns() - cpu_start_ns > budget_ns) return time_limit_failure(budget_ns);
    return {};
  }

  ~State() {
    pcre2_match_data_free(data);
    pcre2_match_context_free(context);
    pcre2_jit_stack_free(jit_stack);
  }
};

RegexSearch::RegexSearch(const Regex& regex, std::string_view subject) : state_(std::make_unique<State>()) {
  state_->code = regex.code_;
  state_->subject = subject;
  state_->data = pcre2_match_data_create_from_pattern(regex.code_->code, nullptr);
  state_->pair_count = pcre2_get_ovector_count(state_->data);
  state_->budget_ns = REGEX_TIME_BASE_NS + REGEX_TIME_PER_BYTE_NS * subject.size();
  state_->cpu_start_ns = platform::thread_cpu_ns();
  state_->last_check = state_->last_read = std::chrono::steady_clock::now();
  state_->context = pcre2_match_context_create(nullptr);
  pcre2_set_match_limit(state_->context, REGEX_MATCH_LIMIT);
  if (regex.code_->jit) {
    state_->jit_stack = pcre2_jit_stack_create(JIT_STACK_START, JIT_STACK_MAX, nullptr);
    if (state_->jit_stack) pcre2_jit_stack_assign(state_->context, nullptr, state_->jit_stack);
  }
}

RegexSearch::~RegexSearch() = default;

Result<bool> RegexSearch::find_from(size_t offset) {
  State& s = *state_;
  const std::string_view subject = s.subject;
  while (offset <= subject.size()) {
    // The last start position of this call, on a character boundary.
    size_t limit = s.code->windowed ? std::min(subject.size(), offset + s.window) : subject.size();
    while (limit < subject.size() && (static_cast<unsigned char>(subject[limit]) & 0xC0) == 0x80) ++limit;
    pcre2_set_offset_limit(s.context, limit);
    // The callers hand in valid UTF-8 once; checking it again on every call of a
    // find-all loop would make that loop quadratic.
    const int rc = pcre2_match(s.code->code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), offset,
                               PCRE2_NO_UTF_CHECK, s.data, s.context);
    if (rc != PCRE2_ERROR_NOMATCH && rc < 0) return search_failure(rc);
    // A match close to where the call started cost little; a run of them is timed together.
    if (rc >= 0 && pcre2_get_ovector_pointer(s.data)[0] - offset < QUICK_SPAN &&
        ++s.unread_matches < MATCHES_PER_CLOCK_READ) {
      return true;
    }
    // Time since the last reading: this call, and at most a few quick matches before it.
    const auto now = std::chrono::steady_clock::now();
    const auto took = now - s.last_read;
    s.last_read = now;
    s.unread_matches = 0;
    if (auto within = s.spend(now); !within) return std::move(within).error();
    if (took > SLOW_CALL) {
      s.window = std::max<size_t>(1, s.window / 4);
    } else if (rc < 0 && took < QUICK_CALL) {
      s.window = std::min(WINDOW_MAX, s.window * 2);
    }
    if (rc >= 0) return true;
    if (limit >= subject.size()) return false;
    offset = next_char_boundary(subject, limit);
  }
  return false;
}

RegexSpan RegexSearch::match() const {
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(state_->data);
  return RegexSpan{ovector[0], ovector[1]};
}

std::optional<RegexSpan> RegexSearch::group(uint32_t n) const {
  if (n >= state_->pair_count) return std::nullopt;
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(state_->data);
  if (ovector[2 * n] == PCRE2_UNSET) return std::nullopt;
  return RegexSpan{ovector[2 * n], ovector[2 * n + 1]};
}

Status regex_for_each_match(const Regex& regex, std::string_view subject,
                            const std::function<void(std::string_view)>& on_match) {
  RegexSearch search(regex, subject);
  std::optional<size_t> last_end;
  size_t offset = 0;
  while (offset <= subject.size()) {
    auto hit = search.find_from(offset);
    if (!hit.ok()) return std::move(hit).error();
    if (!*hit) break;
    const RegexSpan span = search.match();
    const bool empty = span.start == span.end;
    if (empty && last_end == span.start) {
      offset = next_char_boundary(subject, span.start);
      continue;
    }
    on_match(subject.substr(span.start, span.end - span.start));
    last_end = span.end;
    // Searching again from an empty match would only find it again.
    offset = empty ? next_char_boundary(subject, span.end) : span.end;
  }
  return {};
}

Result<bool> regex_is_match(const Regex& regex, std::string_view subject) {
  RegexSearch search(regex, subject);
  return search.find_from(0);
}

}  // namespace trevanquil
