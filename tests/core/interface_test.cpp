/*
 * Checks the entry points a front end calls, namely action_call, file_function_command_invoke,
 * route and invoke_handler, along with the shared task pool. Each call runs inside run_logged,
 * which captures log lines so the tests can pin down both the answer text and which layer logged a
 * failure, under which target. action_call logs each route at info. Router failures are logged by
 * the calling layer and again by the root under "kestrix", while parse failures and gate refusals
 * are logged only by the root.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <chrono>
#include <future>
#include <thread>

#include "app/interface_commands.h"
#include "app/task_pool.h"
#include "commands/router.h"
#include "log/log.h"
#include "support/test_support.h"

using namespace trevanquil;

namespace {

struct Line {
  logging::Level level;
  std::string target;
  std::string message;
  // Defaulted equality lets whole vectors of lines be compared in one EXPECT_EQ.
  bool operator==(const Line&) const = default;
};

// Lets gtest print a Line readably in a failure message.
std::ostream& operator<<(std::ostream& out, const Line& line) {
  return out << logging::level_word(line.level) << " " << line.target << ": " << line.message;
}

// Runs the call and collects the lines at info level and above.
template <class Call>
std::pair<std::string, std::vector<Line>> run_logged(Call call) {
  std::vector<Line> lines;
  const int sink = logging::add_capture_sink([&](const logging::LogRecord& record) {
    // Error lines are kept as well, so error compares at or below Info in this ordering.
    if (record.level <= logging::Level::Info) {
      lines.push_back({record.level, std::string(record.target), std::string(record.message)});
    }
  });
  auto answer = call();
  logging::remove_capture_sink(sink);
  // Failures become "ERR: " text, as in the other suites.
  return {answer ? *answer : "ERR: " + answer.message(), lines};
}

using logging::Level;
// The log targets expected from the action layer and from the file function caller.
constexpr const char* ACTION = "kestrix::app::action";
constexpr const char* CALLER = "kestrix::app::file_function_command_caller";

}  // namespace

TEST(ActionCall, InPlaceActionsAnswerTheirOwnValues) {
  trevanquil::test::TempAppData app_data;
  struct Case {
    const char *action, *params, *answer;
  };
  for (const auto& c : {Case{"is.dev", "{}", "false"}, Case{"open.dev_tools", "{}", "{}"},
                        Case{"log.info", "[1]", "{}"}, Case{"load.tools", "{}", "\"ok\""},
                        Case{"load.file.functions", "{}", "\"ok\""}}) {
    // Each in-place action answers its own value. The first logged line is the route line with the
    // action and the raw params text.
    auto [answer, lines] = run_logged([&] { return action_call(c.action, c.params); });
    EXPECT_EQ(answer, c.answer) << c.action;
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], (Line{Level::Info, ACTION, std::string("action route: action: ") + c.action +
                                                       ", args: " + c.params}));
  }
}

TEST(ActionCall, LogErrorWritesTheDebugFormOfItsParams) {
  auto [answer, lines] = run_logged([] { return action_call("log.error", R"({"msg":"x"})"); });
  EXPECT_EQ(answer, "{}");
  ASSERT_EQ(lines.size(), 2u);
  // The second line is log.error's own line, with the params in the debug form that names each
  // JSON kind.
  EXPECT_EQ(lines[1], (Line{Level::Error, ACTION, R"(log.error: Object {"msg": String("x")})"}));
}

TEST(ActionCall, UnparsableParamsFailEveryActionAndAreLoggedOnce) {
  auto [answer, lines] = run_logged([] { return action_call("is.dev", ""); });
  EXPECT_EQ(answer.rfind("ERR: Failed to unpack action_params: ", 0), 0u) << answer;
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].level, Level::Error);
  EXPECT_EQ(lines[1].target, "kestrix");
  // The root's message quotes the empty params and the same error the caller receives; substr(5)
  // drops the "ERR: " prefix.
  EXPECT_EQ(lines[1].message, "Failed to call action: is.dev, params: , error: " + answer.substr(5));
}

TEST(ActionCall, RouterFailuresAreLoggedTwice) {
  auto [answer, lines] = run_logged([] { return action_call("nope", "{}"); });
  EXPECT_EQ(answer, "ERR: Unknown command: nope");
  // The router failure appears once from the action layer and once more from the root.
  EXPECT_EQ(lines, (std::vector<Line>{
                       {Level::Info, ACTION, "action route: action: nope, args: {}"},
                       {Level::Error, ACTION, "Failed do action `nope`: Unknown command: nope"},
                       {Level::Error, "kestrix", "Failed to call action: nope, params: {}, error: Unknown command: nope"},
                   }));
}

TEST(FileFunctionCommand, GatesComeBeforeTheParamsAreRead) {
  struct Case {
    const char *command, *params, *answer;
  };
  // An empty name and names starting with "shell." are refused before the params are parsed, which
  // is why "not json" never surfaces. The prefix check is case-sensitive and matches only at the
  // start.
  for (const auto& c : {Case{"", "not json", "ERR: file function's command caller name is empty"},
                        Case{"shell.", "not json", "ERR: shell command is not allowed"},
                        Case{"shell.ls", "{}", "ERR: shell command is not allowed"},
                        Case{"shell.xattrs", "{}", "ERR: shell command is not allowed"},
                        Case{"Shell.ls", "{}", "ERR: Unknown command: Shell.ls"},
                        Case{"my.shell.x", "{}", "ERR: Unknown command: my.shell.x"}}) {
    auto [answer, lines] = run_logged([&] { return file_function_command_invoke(c.command, c.params); });
    EXPECT_EQ(answer, c.answer) << c.command;
  }
  // The one shell command worker code may use passes the gate and is routed.
  auto [xattr, xattr_lines] = run_logged([] { return file_function_command_invoke("shell.xattr", "{}"); });
  // shell.xattr gets past the gate. Only the refusal is ruled out, since its routed answer is not
  // fixed here.
  EXPECT_NE(xattr, "ERR: shell command is not allowed");
  auto [answer, lines] = run_logged([] { return file_function_command_invoke("path.read", "{"); });
  EXPECT_EQ(answer.rfind("ERR: Failed to unpack command_params: ", 0), 0u) << answer;
  ASSERT_EQ(lines.size(), 1u);  // refusals and parse failures are logged once, by the root
  EXPECT_EQ(lines[0].target, "kestrix");
}

TEST(FileFunctionCommand, RouterFailuresAreLoggedByBothLayers) {
  auto [answer, lines] = run_logged([] { return file_function_command_invoke("nope", "null"); });
  EXPECT_EQ(answer, "ERR: Unknown command: nope");
  EXPECT_EQ(lines, (std::vector<Line>{
                       {Level::Error, CALLER,
                        "Failed do file function's command caller: nope, args: null, error: Unknown command: nope"},
                       {Level::Error, "kestrix", "Failed to call command: nope, params: null, error: Unknown command: nope"},
                   }));
}

TEST(Router, NamesMatchExactlyAndWholly) {
  for (const char* name : {"PATH.READ", "path.read ", "", "tool.model", "shell", "tool.exe", "path"}) {
    // Names must match a route exactly. A change of case, a trailing space, empty text and bare
    // prefixes such as "path" or "shell" all give "Unknown command".
    auto answer = route(name, Json::object());
    ASSERT_FALSE(answer.ok());
    EXPECT_EQ(answer.message(), std::string("Unknown command: ") + name);
  }
}

TEST(InvokeHandler, DispatchesOnlyTheThreeNamesAndChecksArguments) {
  std::promise<Result<std::string>> replied;
  // With a trailing space the name is not dispatched, so invoke_handler returns false and never
  // calls the reply callback.
  EXPECT_FALSE(invoke_handler("action_call ", Json::object(), [](Result<std::string>) {}));
  // A dispatched call returns true. Its reply arrives through the callback, here into a promise,
  // and reports the missing params key.
  EXPECT_TRUE(invoke_handler("action_call", Json{{"action", "is.dev"}},
                             [&](Result<std::string> r) { replied.set_value(std::move(r)); }));
  auto answer = replied.get_future().get();
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.message(),
            "invalid args `params` for command `action_call`: command action_call missing required key params");
}

// Several requests are in progress at once: each task waits until all of them run, which
// only ends well when none holds up another.
TEST(InvokeHandler, RequestsRunConcurrentlyOnThePool) {
  constexpr int REQUESTS = 16;
  std::mutex mutex;
  std::condition_variable changed;
  int running = 0;
  int peak = 0;
  std::vector<std::promise<void>> done(REQUESTS);
  for (int i = 0; i < REQUESTS; ++i) {
    TaskPool::shared().submit([&, i] {
      std::unique_lock<std::mutex> lock(mutex);
      // Each task raises the record of how many tasks ran at once and wakes the others.
      peak = std::max(peak, ++running);
      changed.notify_all();
      // Each task holds until all 16 have been seen running together. The 30 s bound stops a
      // smaller pool from hanging the test, which then fails on peak instead.
      changed.wait_for(lock, std::chrono::seconds(30), [&] { return peak == REQUESTS; });
      --running;
      lock.unlock();
      done[i].set_value();
    });
  }
  // Waits on every task before checking, so the captured locals outlive all the tasks.
  for (auto& d : done) d.get_future().wait();
  EXPECT_EQ(peak, REQUESTS);
}
