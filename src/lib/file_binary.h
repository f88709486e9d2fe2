#pragma once
// Cutting a file into numbered parts (<stem>.<ext>.001, .002, ...) and joining them back.
// Both stream through the kernel or a fixed buffer, so memory stays flat whatever the
// file or part size.

#include <cstdint>
#include <string>
#include <vector>

#include "lib/result.h"

namespace trevanquil {

// The name of part `number` of `input`: stem, ".", extension, ".", number with at least
// three digits.
std::string part_file_name(const std::string& input, uint64_t number);

// Writes the parts of `input` into `output_dir` (created when missing) and answers their
// paths in order. With a chunk size of 8192 or more every part but the last holds exactly
// `chunk_size` bytes; below that a part also ends where an 8192-byte read buffer runs
// out. An empty input or a chunk size of 0 makes no part. The input must be a regular
// file ("Not a file"); other failures answer the OS error, keeping the whole parts made
// before (a part cut short is removed).
Result<std::vector<std::string>> split_in_bytes(const std::string& input, uint64_t chunk_size,
                                                const std::string& output_dir);

// The input's last component without its trailing ".001"s. Fails with
// "Not found .001 file" when the input does not end in ".001", and with
// "Invalid file name" when it has no last component.
Result<std::string> join_base_name(const std::string& first_part);

// The first part's path without its trailing ".001"s.
std::string default_join_output(const std::string& first_part);

// The existing parts 001, 002, ... beside the first part, stopping at the first gap.
std::vector<std::string> gather_join_parts(const std::string& first_part, const std::string& base_name);

// Writes the parts, in part-number order, into `output` and answers it. The output is
// built in a temporary file and put in place whole; an output that is one of the parts
// is refused, so no part is ever overwritten.
Result<std::string> join_in_bytes(const std::vector<std::string>& parts, const std::string& output);

}  // namespace trevanquil
