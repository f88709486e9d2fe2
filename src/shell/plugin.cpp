#include "shell/plugin.h"

#include <memory>

#include "app/task_pool.h"
#include "shell/main_thread.h"

namespace trevanquil {

PluginCommand answer_now(std::function<Result<Json>(ShellContext& shell, const Json& args)> answer) {
  return [answer = std::move(answer)](ShellContext& shell, const Json& args, PluginReply reply) {
    reply(answer(shell, args));
  };
}

PluginCommand answer_from_pool(std::function<Result<Json>(const Json& args)> work) {
  return [work = std::move(work)](ShellContext&, const Json& args, PluginReply reply) {
    TaskPool::shared().submit([work, args, reply = std::move(reply)]() mutable {
      auto answer = std::make_shared<Result<Json>>(work(args));
      post_to_main_thread([reply = std::move(reply), answer] { reply(std::move(*answer)); });
    });
  };
}

PluginCommand unavailable(std::string reason) {
  return [reason = std::move(reason)](ShellContext&, const Json&, PluginReply reply) { reply(make_error(reason)); };
}

}  // namespace trevanquil
