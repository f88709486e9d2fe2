#include <fmt/format.h>

#include <cstdint>
#include <limits>

#include "commands/file_cmd.h"
#include "commands/params.h"
#include "lib/file_binary.h"
#include "lib/file_clear.h"
#include "lib/file_count.h"
#include "lib/paths.h"
#include "lib/utf8.h"

namespace trevanquil {
namespace {

constexpr uint64_t DEFAULT_CHUNK_SIZE = 1048576;
// Parts are addressed by file offsets, which cannot pass this.
constexpr uint64_t MAX_CHUNK_SIZE = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());

Result<uint64_t> chunk_size_param(const Json& params) {
  const Json* value = find_member(params, "chunk_size");
  if (!value) return DEFAULT_CHUNK_SIZE;
  if (value->is_number_unsigned()) {
    const uint64_t size = value->get<uint64_t>();
    if (size > MAX_CHUNK_SIZE) return make_error(fmt::format("chunk_size must be at most {}", MAX_CHUNK_SIZE));
    return size;
  }
  if (value->is_number_integer() && value->get<int64_t>() >= 0) return static_cast<uint64_t>(value->get<int64_t>());
  return make_error("chunk_size must be an integer");
}

// Checks and compiles one pattern array element by element, in order, so the first bad
// element decides the message: a non-text or empty one fails with its debug form.
Status add_patterns(const Json& includes, std::string_view key, ClearPatterns::Kind kind, ClearPatterns& patterns) {
  const Json* list = find_member(includes, key);
  if (!list || !list->is_array()) return {};
  for (const auto& element : *list) {
    if (!element.is_string() || element.get_ref<const std::string&>().empty()) {
      return make_error(
          fmt::format("Invalid include {} patterns:{}", clear_pattern_kind_word(kind), debug_form(element)));
    }
    if (auto added = patterns.add(kind, element.get_ref<const std::string&>()); !added) return added;
  }
  return {};
}

// The candidate values of "files.clear": "input_paths", else "paths", else "input_dir",
// else "input_file".
Result<std::vector<std::string>> clear_candidates(const Json& params) {
  std::vector<Json> candidates;
  if (const Json* input_paths = find_member(params, "input_paths")) {
    if (!input_paths->is_array()) return make_error("input_paths must be an array");
    candidates.assign(input_paths->begin(), input_paths->end());
  }
  if (candidates.empty()) {
    if (const Json* paths = find_member(params, "paths")) {
      if (!paths->is_array()) return make_error("paths must be an array");
      candidates.assign(paths->begin(), paths->end());
    }
  }
  if (candidates.empty()) {
    if (const Json* dir = find_member(params, "input_dir")) candidates.push_back(*dir);
    else if (const Json* file = find_member(params, "input_file")) candidates.push_back(*file);
    else return make_error("Missing parameter `input_paths`");
  }
  std::vector<std::string> texts;
  for (const auto& candidate : candidates) {
    if (candidate.is_string()) {
      if (auto clean = refuse_nul_byte(candidate.get_ref<const std::string&>(), "input_paths"); !clean) {
        return std::move(clean).error();
      }
    }
    if (candidate.is_string() && !candidate.get_ref<const std::string&>().empty()) {
      texts.push_back(candidate.get<std::string>());
    }
  }
  return texts;
}

}  // namespace

CommandAnswer file_binary_split(const Json& params) {
  auto input = get_string_param({"input_file", "input_path"}, params);
  if (!input) return std::move(input).error();
  auto chunk_size = chunk_size_param(params);
  if (!chunk_size) return std::move(chunk_size).error();
  auto output_dir = get_string_param({"output_dir"}, params);
  if (!output_dir) return std::move(output_dir).error();
  auto parts = split_in_bytes(*input, *chunk_size, *output_dir);
  if (!parts) return std::move(parts).error();
  CommandResult result = ok_result();
  for (const auto& part : *parts) add_output_path(result, part);
  return result;
}

CommandAnswer file_binary_join(const Json& params) {
  auto input = get_string_param({"input_file", "input_path"}, params);
  if (!input) return std::move(input).error();
  auto base_name = join_base_name(*input);
  if (!base_name) return std::move(base_name).error();
  std::string output = default_join_output(*input);
  if (const Json* value = find_member(params, "output_file")) {
    if (!value->is_string()) return make_error("Invalid parameter `output_file`");
    if (auto clean = refuse_nul_byte(value->get_ref<const std::string&>(), "output_file"); !clean) {
      return std::move(clean).error();
    }
    if (!value->get_ref<const std::string&>().empty()) output = value->get<std::string>();
  }
  const auto parts = gather_join_parts(*input, *base_name);
  if (parts.empty()) return make_error("Not found .001 file");
  auto joined = join_in_bytes(parts, output);
  if (!joined) return std::move(joined).error();
  CommandResult result = ok_result();
  add_output_path(result, *joined);
  return result;
}

CommandAnswer file_count_files(const Json& params) {
  const Json* input_paths = find_member(params, "input_paths");
  if (!input_paths) return make_error("`input_paths` is required");
  if (!input_paths->is_array()) return make_error("`input_paths` must be an array");
  if (auto clean = refuse_nul_bytes_in(*input_paths, "input_paths"); !clean) return std::move(clean).error();
  FileCountStats total = new_file_counter();
  Json counts = Json::object();
  for (const auto& element : *input_paths) {
    if (!element.is_string() || element.get_ref<const std::string&>().empty()) continue;
    const auto& path = element.get_ref<const std::string&>();
    FileCountStats stats = new_file_counter();
    if (auto counted = count_path(path, stats); !counted) return std::move(counted).error();
    counts[to_valid_utf8(relative_with_home_dir(path))] = file_counter_to_json(stats);
    add_file_counter(total, stats);
  }
  counts["total"] = file_counter_to_json(total);
  CommandResult result = ok_result();
  result.content = std::move(counts);
  return result;
}

CommandAnswer files_clear(const Json& params) {
  auto paths = clear_candidates(params);
  if (!paths) return std::move(paths).error();
  const Json* includes = find_member(params, "includes");
  const Json no_rules = Json::object();
  const Json& rules = includes && includes->is_object() ? *includes : no_rules;
  ClearPatterns patterns;
  if (auto added = add_patterns(rules, "name_patterns", ClearPatterns::Kind::Name, patterns); !added) return added.error();
  if (auto added = add_patterns(rules, "path_patterns", ClearPatterns::Kind::Path, patterns); !added) return added.error();

  uint64_t deleted = 0;
  if (!patterns.empty()) {
    for (const auto& path : *paths) {
      auto count = clear_files(path, patterns);
      if (!count) return std::move(count).error();
      deleted += *count;
    }
  }
  CommandResult result = ok_result();
  result.message = std::to_string(deleted);
  result.content = deleted;
  return result;
}

}  // namespace trevanquil
