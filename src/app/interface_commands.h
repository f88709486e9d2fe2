#pragma once
// The three commands the interface calls. Each takes texts and answers a JSON text or an
// error text; the page's call is resolved or rejected with it.

#include <functional>
#include <string>

#include "lib/json.h"
#include "lib/result.h"

namespace trevanquil {

// The six in-place actions ("is.dev", "log.info", "log.error", "load.tools",
// "load.file.functions", "open.dev_tools"); every other action goes to the router.
Result<std::string> action_call(const std::string& action, const std::string& params);

// The worker code's channel: refuses an empty name and every "shell." command but
// "shell.xattr" before the params are parsed, then routes.
Result<std::string> file_function_command_invoke(const std::string& command, const std::string& params);

using InterfaceReply = std::function<void(Result<std::string>)>;

// The dispatcher. `args` holds the call's named arguments as the page sent them.
// "config_call" runs at once on the calling thread; the other two are queued on the
// worker pool and reply from there. Answers false for any other name (not handled),
// without calling `reply`.
bool invoke_handler(const std::string& name, const Json& args, InterfaceReply reply);

}  // namespace trevanquil
