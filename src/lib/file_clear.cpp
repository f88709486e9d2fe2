#define PCRE2_CODE_UNIT_WIDTH 8
#include "lib/file_clear.h"

#include <pcre2.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "lib/json.h"
#include "lib/os_error.h"
#include "lib/os_error_debug.h"
#include "lib/paths.h"
#include "lib/tree_walk.h"
#include "lib/quoted_path.h"
#include "lib/utf8.h"
#include "log/log.h"

namespace trevanquil {
namespace {

constexpr std::string_view LOG_TARGET = "kestrix::lib::file_clear";
// Ends a search whose backtracking runs away instead of hanging the command.
constexpr uint32_t MATCH_LIMIT = 10'000'000;

std::string syntax_error_form(std::string_view description) {
  const std::string rule(79, '~');
  return "Syntax(\n" + rule + "\n" + std::string(description) + "\n" + rule + "\n)";
}

}  // namespace

struct ClearPatterns::Compiled {
  pcre2_code* code = nullptr;
  pcre2_match_context* context = nullptr;
  ~Compiled() {
    pcre2_match_context_free(context);
    pcre2_code_free(code);
  }

  Result<bool> search(std::string_view text) const {
    pcre2_match_data* data = pcre2_match_data_create_from_pattern(code, nullptr);
    const int found = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, 0, data, context);
    pcre2_match_data_free(data);
    if (found >= 0) return true;
    if (found == PCRE2_ERROR_NOMATCH) return false;
    if (found == PCRE2_ERROR_MATCHLIMIT || found == PCRE2_ERROR_DEPTHLIMIT) {
      return make_error(fmt::format("The pattern reached the match limit of {} steps", MATCH_LIMIT));
    }
    PCRE2_UCHAR message[256];
    pcre2_get_error_message(found, message, sizeof message);
    return make_error(reinterpret_cast<const char*>(message));
  }
};

ClearPatterns::ClearPatterns() = default;
ClearPatterns::~ClearPatterns() = default;
ClearPatterns::ClearPatterns(ClearPatterns&&) noexcept = default;
ClearPatterns& ClearPatterns::operator=(ClearPatterns&&) noexcept = default;

bool ClearPatterns::empty() const { return name_patterns_.empty() && path_patterns_.empty(); }

Result<bool> ClearPatterns::matches(std::string_view name, std::string_view path) const {
  for (const auto& pattern : name_patterns_) {
    auto found = pattern->search(name);
    if (!found || *found) return found;
  }
  for (const auto& pattern : path_patterns_) {
    auto found = pattern->search(path);
    if (!found || *found) return found;
  }
  return false;
}

Result<ClearPatterns> compile_clear_patterns(const std::vector<std::string>& name_patterns,
                                             const std::vector<std::string>& path_patterns) {
  ClearPatterns patterns;
  auto compile_all = [](const std::vector<std::string>& texts, std::string_view kind,
                        std::vector<std::unique_ptr<ClearPatterns::Compiled>>& into) -> Status {
    for (const auto& text : texts) {
      int error_code = 0;
      PCRE2_SIZE error_offset = 0;
      auto compiled = std::make_unique<ClearPatterns::Compiled>();
      compiled->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(),
                                     PCRE2_UTF | PCRE2_UCP | PCRE2_DOLLAR_ENDONLY, &error_code, &error_offset,
                                     nullptr);
      if (!compiled->code) {
        PCRE2_UCHAR message[256];
        pcre2_get_error_message(error_code, message, sizeof message);
        const std::string description =
            fmt::format("{}\nerror at offset {}: {}", text, error_offset, reinterpret_cast<const char*>(message));
        return make_error(fmt::format("Invalid include {} patterns:{},error:{}", kind, debug_form(Json(text)),
                                      syntax_error_form(description)));
      }
      pcre2_jit_compile(compiled->code, PCRE2_JIT_COMPLETE);  // optional speed-up
      compiled->context = pcre2_match_context_create(nullptr);
      pcre2_set_match_limit(compiled->context, MATCH_LIMIT);
      into.push_back(std::move(compiled));
    }
    return {};
  };
  if (auto done = compile_all(name_patterns, "name", patterns.name_patterns_); !done) return std::move(done).error();
  if (auto done = compile_all(path_patterns, "path", patterns.path_patterns_); !done) return std::move(done).error();
  return patterns;
}

namespace {

// Answers whether the file was deleted; the name must be UTF-8 to be matched at all.
Result<bool> clear_one_file(const std::string& path, const ClearPatterns& patterns) {
  const auto name = file_name_of(path);
  if (!name || !is_valid_utf8(*name) || !is_valid_utf8(path)) return false;
  auto matched = patterns.matches(*name, path);
  if (!matched || !*matched) return matched;
  if (::unlink(path.c_str()) != 0) return os_error(errno);
  return true;
}

class ClearVisitor : public TreeWalkVisitor {
 public:
  explicit ClearVisitor(const ClearPatterns& patterns) : patterns_(patterns) {}
  uint64_t deleted = 0;

  Result<WalkStep> on_entry(const WalkItem& item) override {
    if (item.stat_error != 0 || !is_valid_utf8(item.path)) return WalkStep::Next;
    if (S_ISDIR(item.info.st_mode)) return item.is_link ? WalkStep::Next : WalkStep::Enter;
    if (!S_ISREG(item.info.st_mode)) return WalkStep::Next;
    auto removed = clear_one_file(item.path, patterns_);
    if (!removed) return std::move(removed).error();
    if (*removed) deleted += 1;
    return WalkStep::Next;
  }

  Status on_listing_error(const std::string& folder, int error_number) override {
    log_error(LOG_TARGET, "Error reading directory:{},error:{}", quoted_path(folder), os_error_debug_form(error_number));
    return {};
  }

 private:
  const ClearPatterns& patterns_;
};

}  // namespace

Result<uint64_t> clear_files(const std::string& path, const ClearPatterns& patterns) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return uint64_t{0};
  if (S_ISREG(info.st_mode)) {
    auto removed = clear_one_file(path, patterns);
    if (!removed) return std::move(removed).error();
    return uint64_t{*removed ? 1u : 0u};
  }
  if (!S_ISDIR(info.st_mode)) return uint64_t{0};
  ClearVisitor visitor(patterns);
  if (auto walked = walk_tree(path, info, visitor); !walked) return std::move(walked).error();
  return visitor.deleted;
}

}  // namespace trevanquil
