#include "commands/download_call.h"

#include "commands/http_cmd.h"

namespace trevanquil {

Status download_to(const std::string& url, const std::string& output_file) {
  auto answer = http_download_file(Json{{"url", url}, {"output_file", output_file}, {"resume", false}});
  if (!answer) return std::move(answer).error();
  if (answer->status != "ok") return make_error(answer->message);
  return {};
}

}  // namespace trevanquil
