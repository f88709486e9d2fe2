#include "shell/bridge_message.h"

#include <fmt/format.h>

#include "platform/platform.h"

namespace trevanquil {
namespace {

// Compares in time that depends only on the lengths, so a page cannot learn the token a
// byte at a time.
bool same_token(std::string_view given, std::string_view token) {
  if (given.size() != token.size()) return false;
  unsigned char difference = 0;
  for (size_t i = 0; i < token.size(); ++i) difference |= static_cast<unsigned char>(given[i] ^ token[i]);
  return difference == 0;
}

}  // namespace

Result<std::string> make_bridge_token() {
  unsigned char bytes[32];
  if (auto filled = platform::secure_random_bytes(bytes, sizeof bytes); !filled) return std::move(filled).error();
  std::string token;
  for (unsigned char byte : bytes) token += fmt::format("{:02x}", byte);
  return token;
}

Result<BridgeMessage> read_bridge_message(std::string_view text, std::string_view token) {
  if (text.size() > MAX_BRIDGE_MESSAGE_BYTES) {
    return make_error(fmt::format("Message too large: {} bytes, at most {}", text.size(), MAX_BRIDGE_MESSAGE_BYTES));
  }
  auto parsed = parse_json_text(text);
  const Json* given_token = nullptr;
  if (parsed && parsed->is_object()) {
    const auto found = parsed->find("token");
    if (found != parsed->end() && found->is_string()) given_token = &*found;
  }
  if (!given_token || !same_token(given_token->get_ref<const std::string&>(), token)) {
    return make_error("Refused a message without the bridge token");
  }

  const auto command = parsed->find("command");
  if (command == parsed->end() || !command->is_string()) return make_error("Invalid message: no command name");
  BridgeMessage message;
  message.command = command->get<std::string>();
  const auto args = parsed->find("args");
  message.args = args == parsed->end() || args->is_null() ? Json::object() : std::move(*args);
  return message;
}

std::string bridge_ok(const Json& value) { return to_compact_text(Json{{"ok", value}}); }

std::string bridge_error(std::string_view text) { return to_compact_text(Json{{"error", std::string(text)}}); }

}  // namespace trevanquil
