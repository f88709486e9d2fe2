#include "commands/file_cmd.h"

#include <fmt/format.h>
#include <sys/stat.h>

#include "commands/params.h"
#include "lib/answer_text.h"
#include "lib/base64.h"
#include "lib/file_io.h"
#include "lib/file_transfer.h"
#include "lib/paths.h"
#include "lib/utf8.h"

namespace trevanquil {
namespace {

CommandAnswer answer_with_output(const std::string& output_path) {
  CommandResult result = ok_result();
  result.content = true;
  add_output_path(result, output_path);
  return result;
}

CommandAnswer answer(Json content) {
  CommandResult result = ok_result();
  result.content = std::move(content);
  return result;
}

Result<std::string> input_path(const Json& params) { return get_string_param({"input_file", "input_path"}, params); }
Result<std::string> output_path(const Json& params) { return get_string_param({"output_file", "output_path"}, params); }

// `format`: absent means "text"; present it must be a text.
Result<std::string> content_format(const Json& params) {
  const Json* format = find_member(params, "format");
  if (!format) return std::string("text");
  if (!format->is_string()) return make_error("format must be a string");
  return format->get<std::string>();
}

Error invalid_format(const std::string& format) {
  return make_error(fmt::format("Invalid format: '{}'. Must be 'text', 'base64' or 'bytes'", format));
}

// Each element becomes one byte: a non-negative integer keeps its lowest eight bits;
// negative numbers, fractions and anything else give 0.
char element_byte(const Json& element) {
  if (element.is_number_unsigned()) return static_cast<char>(element.get<uint64_t>() & 0xFF);
  if (element.is_number_integer()) {
    const int64_t value = element.get<int64_t>();
    return value < 0 ? 0 : static_cast<char>(value & 0xFF);
  }
  return 0;
}

}  // namespace

CommandAnswer file_rename(const Json& params) {
  auto from = input_path(params);
  if (!from) return std::move(from).error();
  auto to = output_path(params);
  if (!to) return std::move(to).error();
  if (auto made = create_missing_parent(*to); !made) return std::move(made).error();
  if (auto moved = move_file(*from, *to); !moved) return std::move(moved).error();
  return answer_with_output(*to);
}

CommandAnswer file_copy(const Json& params) {
  auto from = input_path(params);
  if (!from) return std::move(from).error();
  auto to = output_path(params);
  if (!to) return std::move(to).error();
  if (auto made = create_missing_parent(*to); !made) return std::move(made).error();
  if (auto copied = copy_file(*from, *to); !copied) return std::move(copied).error();
  return answer_with_output(*to);
}

CommandAnswer file_get_name(const Json& params) {
  auto path = input_path(params);
  if (!path) return std::move(path).error();
  const auto name = file_name_of(*path);
  if (!name) return make_error("Invalid file name");
  return answer(*name);
}

CommandAnswer file_get_extension(const Json& params) {
  auto path = input_path(params);
  if (!path) return std::move(path).error();
  return answer(split_path(*path).ext);
}

CommandAnswer file_read(const Json& params) {
  auto path = input_path(params);
  if (!path) return std::move(path).error();
  struct stat info;
  if (::stat(path->c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return make_error(fmt::format("File not found: '{}'", *path));
  }
  auto format = content_format(params);
  if (!format) return std::move(format).error();
  if (*format != "text" && *format != "base64" && *format != "bytes") return invalid_format(*format);

  auto bytes = *format == "text" ? read_file_utf8(*path) : read_file_bytes(*path);
  if (!bytes) return std::move(bytes).error();
  // A whole file can make a large answer: written straight into one buffer.
  if (*format == "text" || *format == "base64") {
    if (*format == "base64") {
      if (auto fits = check_answer_size(bytes->size() / 3 * 4 + 6); !fits) return std::move(fits).error();
      *bytes = base64_encode(*bytes);
    }
    auto text = json_text(*bytes);
    if (!text) return std::move(text).error();
    return ok_text_result(std::move(*text));
  }
  auto numbers = json_byte_array(*bytes);
  if (!numbers) return std::move(numbers).error();
  return ok_text_result(std::move(*numbers));
}

CommandAnswer file_write(const Json& params) {
  auto path = output_path(params);
  if (!path) return std::move(path).error();
  auto format = content_format(params);
  if (!format) return std::move(format).error();
  const Json* content = find_member(params, "content");
  if (!content) return make_error("content is required");
  if (auto made = ensure_parent_dir(*path); !made) return std::move(made).error();

  std::string bytes;
  if (*format == "text" || *format == "base64") {
    if (!content->is_string()) return make_error("content must be a string");
    if (*format == "text") {
      bytes = content->get<std::string>();
    } else {
      auto decoded = base64_decode(content->get_ref<const std::string&>());
      if (!decoded) return std::move(decoded).error();
      bytes = std::move(*decoded);
    }
  } else if (*format == "bytes") {
    if (!content->is_array()) return make_error("content must be an array");
    bytes.reserve(content->size());
    for (const auto& element : *content) bytes += element_byte(element);
  } else {
    return invalid_format(*format);
  }
  // Written whole through a temporary file: a full disk never leaves half a file.
  if (auto written = write_file_replacing(*path, bytes); !written) return std::move(written).error();
  return answer_with_output(*path);
}

}  // namespace trevanquil
