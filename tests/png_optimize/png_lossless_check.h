#pragma once
// The checks every optimised file must pass: libpng decodes it with checksum checks on,
// its pixels equal the input's, it is not interlaced and it keeps the input's chunks.

#include <string>

namespace trevanquil::test {

// Adds a GoogleTest failure for every difference; `input_crcs_right` says whether the
// input itself may be checked strictly.
void expect_lossless(const std::string& input, const std::string& output, bool input_crcs_right = true);

}  // namespace trevanquil::test
