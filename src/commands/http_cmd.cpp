#include "commands/http_cmd.h"

#include "commands/params.h"
#include "lib/download/download.h"

namespace trevanquil {

CommandAnswer http_download_file(const Json& params) {
  const Json* url = find_member(params, "url");
  if (!url || !url->is_string()) return make_error("`url` is required");
  auto output = get_string_param({"output_file", "output_path"}, params);
  if (!output) return std::move(output).error();

  DownloadRequest request;
  request.url = url->get<std::string>();
  request.output_path = *output;
  const Json* resume = find_member(params, "resume");
  request.resume = resume && resume->is_boolean() && resume->get<bool>();
  if (const Json* headers = find_member(params, "headers"); headers && headers->is_object()) {
    for (const auto& [name, value] : headers->items()) {
      request.headers.emplace_back(name, value.is_string() ? value.get<std::string>() : std::string());
    }
  }
  if (auto status = download_file(request); !status) return std::move(status).error();

  CommandResult result = ok_result();
  result.message = "File downloaded successfully";
  result.output_paths.push_back(*output);
  result.content = *output;
  return result;
}

}  // namespace trevanquil
