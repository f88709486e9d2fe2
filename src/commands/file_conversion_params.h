#pragma once
// The input and output file of a one-file conversion, read the same way by every
// conversion command.

#include <string>

#include "lib/json.h"
#include "lib/result.h"

namespace trevanquil {

struct FileConversionParams {
  std::string input_file;
  bool is_bulk = false;  // never set by the parser
  std::string output_file;
  std::string output_dir;  // never set by the parser
  std::string src_ext;     // extension of input_file, lower-cased, without the dot
  std::string target_ext;  // extension of output_file, lower-cased, without the dot
  // A copy of output_file; a handler replaces it with the path it really wrote.
  std::string actual_output_file;
};

// Reads "input_file" (alias "input_path") and then "output_file" (alias "output_path")
// with get_string_param; the first failing lookup's error is answered unchanged.
// Logs the parsed record at debug level.
Result<FileConversionParams> parse_file_conversion_params(const Json& params);

// FileConversionParams { input_file: "..", is_bulk: false, ... } with quoted, escaped texts.
std::string debug_form(const FileConversionParams& params);

}  // namespace trevanquil
