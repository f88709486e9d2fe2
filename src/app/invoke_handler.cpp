#include "app/interface_commands.h"
#include "app/invoke_args.h"
#include "app/task_pool.h"
#include "config/config_call.h"

namespace trevanquil {
namespace {

// The named text arguments of one call, in the order asked.
Result<std::vector<std::string>> read_text_args(const std::string& command, const Json& args,
                                                std::initializer_list<const char*> names) {
  std::vector<std::string> values;
  for (const char* name : names) {
    auto value = string_arg(args, name, command);
    if (!value) return std::move(value).error();
    values.push_back(std::move(*value));
  }
  return values;
}

}  // namespace

bool invoke_handler(const std::string& name, const Json& args, InterfaceReply reply) {
  if (name == "config_call") {
    auto values = read_text_args(name, args, {"scope", "action", "params"});
    if (!values) {
      reply(std::move(values).error());
    } else {
      reply(config_call((*values)[0], (*values)[1], (*values)[2]));
    }
    return true;
  }
  if (name == "action_call" || name == "file_function_command_invoke") {
    const bool is_action = name == "action_call";
    auto values = read_text_args(name, args, {is_action ? "action" : "command", "params"});
    if (!values) {
      reply(std::move(values).error());
      return true;
    }
    TaskPool::shared().submit([is_action, values = std::move(*values), reply = std::move(reply)] {
      reply(is_action ? action_call(values[0], values[1]) : file_function_command_invoke(values[0], values[1]));
    });
    return true;
  }
  return false;
}

}  // namespace trevanquil
