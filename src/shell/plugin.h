#pragma once
// A plug-in: a named set of page commands, called as "plugin:<name>|<command>" once the
// permission set admits them. Each command answers through its reply exactly once, on
// the main thread: a JSON value, or an error text that rejects the page's call.

#include <functional>
#include <map>
#include <string>

#include "lib/json.h"
#include "lib/result.h"

namespace trevanquil {

struct ShellContext;

using PluginReply = std::function<void(Result<Json>)>;
using PluginCommand = std::function<void(ShellContext& shell, const Json& args, PluginReply reply)>;

struct Plugin {
  std::string name;
  std::map<std::string, PluginCommand, std::less<>> commands;
};

// A command that answers at once with what `answer` computes.
PluginCommand answer_now(std::function<Result<Json>(ShellContext& shell, const Json& args)> answer);

// A command whose work runs on the worker pool (network, decoding) and answers through
// the main loop, so the window never waits for it.
PluginCommand answer_from_pool(std::function<Result<Json>(const Json& args)> work);

// A command that is granted but has nothing to do on this system: it always fails with
// `reason`.
PluginCommand unavailable(std::string reason);

}  // namespace trevanquil
