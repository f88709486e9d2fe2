// Page messages and request paths come from the page (and from any frame): each message
// is read or refused, a message that is read carried the token, and percent-decoding
// never grows its input.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "lib/json.h"
#include "shell/app_origin.h"
#include "shell/bridge_message.h"
#include "shell/percent_decode.h"

using namespace trevanquil;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string token(64, 'f');
  auto message = read_bridge_message(input, token);
  if (message.ok()) {
    auto json = parse_json_text(input);
    if (!json.ok() || !json->is_object() || json->value("token", std::string()) != token) std::abort();
  }
  if (percent_decode(input).size() > input.size()) std::abort();
  (void)is_app_origin(input);
  (void)is_allowed_navigation(input);
  return 0;
}
