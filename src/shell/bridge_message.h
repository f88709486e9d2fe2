#pragma once
// One message of the page's bridge: {"token", "command", "args"} as JSON text. The token
// is made at each start and lives only in the injected script's closure, so a message
// without it did not come from the program's own page (every frame, sandboxed ones too,
// can reach the script message handler).

#include <cstddef>
#include <string>
#include <string_view>

#include "lib/json.h"
#include "lib/result.h"

namespace trevanquil {

// Larger messages are refused before they are parsed.
inline constexpr size_t MAX_BRIDGE_MESSAGE_BYTES = 64 * 1024 * 1024;

struct BridgeMessage {
  std::string command;
  Json args;  // an object when the page sent one; {} when it sent none
};

// A fresh token: 32 random bytes as 64 hex digits. Fails with the OS error.
Result<std::string> make_bridge_token();

// Errors: "Message too large: <n> bytes, at most <limit>", "Refused a message without the
// bridge token", "Invalid message: <reason>".
Result<BridgeMessage> read_bridge_message(std::string_view text, std::string_view token);

// The reply the script resolves or rejects with: {"ok": value} or {"error": text}.
std::string bridge_ok(const Json& value);
std::string bridge_error(std::string_view text);

}  // namespace trevanquil
