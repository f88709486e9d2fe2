#pragma once
// Version comparison: the first "(\d+)\.(\d+)(?:\.(\d+))?" in each text, compared part by
// part as unsigned numbers.

#include <string>

#include "lib/result.h"

namespace trevanquil {

// Whether version_a stands in the operator's relation to version_b. Operators:
// "=", ">", "<", "!=", ">=", "<=" and "eq", "gt", "lt", "ne", "ge", "le".
Result<bool> compare_version(const std::string& version_a, const std::string& op, const std::string& version_b);

}  // namespace trevanquil
