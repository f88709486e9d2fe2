#pragma once
// The single entry for every built-in command: exact names first looked up in one sorted
// table, then the "shell.", "tool.exe." and "tool.model." prefixes.
//
// To add a command: write its handler in commands/<family>_cmd.cpp with the signature
// CommandAnswer(const Json& params), and put it in COMMAND_TABLE in router.cpp (kept in
// byte order; the build checks it).

#include <span>
#include <string>
#include <string_view>

#include "commands/command_result.h"

namespace trevanquil {

using CommandHandler = CommandAnswer (*)(const Json& params);

struct CommandEntry {
  std::string_view name;
  CommandHandler handler;
};

// Runs the command to its end on the calling thread. Errors of handlers pass unchanged;
// an unmatched name fails with "Unknown command: <name>".
CommandAnswer route(const std::string& command, const Json& params);

// Every fixed name, in byte order.
std::span<const CommandEntry> command_table();

}  // namespace trevanquil
