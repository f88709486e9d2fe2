#include "commands/array_cmd.h"

#include <cstdint>
#include <limits>

#include "commands/params.h"

namespace trevanquil {
namespace {

// A JSON integer that fits a signed 64-bit value; numbers written with a fraction or
// an exponent (1.0, 1e2) are not integers here.
std::optional<int64_t> as_int64(const Json& value) {
  if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<int64_t>();
  if (value.is_number_unsigned()) {
    const uint64_t number = value.get<uint64_t>();
    if (number <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return static_cast<int64_t>(number);
  }
  return std::nullopt;
}

}  // namespace

CommandAnswer array_get(const Json& params) {
  const Json* array = find_member(params, "array");
  if (!array) return make_error("`array` is required");
  if (!array->is_array()) return make_error("`array` must be an array");
  const Json* index_value = find_member(params, "index");
  if (!index_value) return make_error("`index` is required");
  const auto index = as_int64(*index_value);
  if (!index) return make_error("`index` must be an integer");

  const auto size = static_cast<int64_t>(array->size());
  const int64_t position = *index < 0 ? size + *index : *index;
  if (position < 0 || position >= size) return make_error("Index out of range");
  CommandResult result = ok_result();
  result.content = (*array)[static_cast<size_t>(position)];
  return result;
}

}  // namespace trevanquil
