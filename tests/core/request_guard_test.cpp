/*
 * Checks that a failure inside one request stays in that request. run_guarded turns any thrown
 * value into an error result, a TaskPool worker keeps serving after a task throws, and
 * text.replace refuses an answer whose computed size is too large before building it. The refusal
 * is tested both directly and through the invoke harness, each time followed by a small valid
 * replace that must still succeed.
 */
#include <gtest/gtest.h>

#include <future>
#include <new>
#include <stdexcept>
#include <string>

#include "app/interface_commands.h"
#include "app/request_guard.h"
#include "app/task_pool.h"
#include "support/memory_limit.h"
#include "support/test_support.h"

using namespace trevanquil;
using namespace trevanquil::test;

namespace {

// One gibibyte, 2^30 bytes.
constexpr uint64_t GIB = uint64_t{1} << 30;

// 6 KB of request: 2,000 a's, each made 2,000 a's, then each pair of those made 2,000
// a's again: 4 GB of answer.
std::string runaway_replace_params() {
  const std::string many(2000, 'a');
  return to_compact_text(Json{{"text", many}, {"map", {{"a", many}, {"aa", many}}}});
}

TEST(RequestGuard, ExceptionsBecomeTheRequestsError) {
  struct Case {
    std::function<Result<std::string>()> work;
    const char* error;
  };
  // std::bad_alloc maps to a fixed "out of memory", a std::exception passes its what() text
  // through, and any other thrown value, here an int, becomes "unknown failure".
  const Case cases[] = {
      {[]() -> Result<std::string> { throw std::bad_alloc(); }, "out of memory"},
      {[]() -> Result<std::string> { throw std::runtime_error("broken step"); }, "broken step"},
      {[]() -> Result<std::string> { throw 7; }, "unknown failure"},
  };
  for (const auto& c : cases) {
    auto answer = run_guarded(c.work);
    ASSERT_FALSE(answer.ok());
    EXPECT_EQ(answer.message(), c.error);
  }
}

TEST(RequestGuard, AWorkerOutlivesATaskThatThrows) {
  TaskPool pool;
  // If the worker died with this task, the second task would never run and get() would block, so a
  // broken pool shows up as a hang rather than a failed check.
  pool.submit([] { throw std::runtime_error("escaped"); });
  std::promise<int> next;
  pool.submit([&] { next.set_value(42); });
  EXPECT_EQ(next.get_future().get(), 42);
}

TEST(RequestGuard, RunawayReplaceIsRefusedBeforeAllocating) {
  TempAppData app_data;
  // With a 2 GiB MemoryLimit in place, the answer reports the computed 4000000000 bytes against
  // 2147483647, the largest signed 32-bit value.
  MemoryLimit limit(2 * GIB);
  auto answer = file_function_command_invoke("text.replace", runaway_replace_params());
  ASSERT_FALSE(answer.ok());
  EXPECT_EQ(answer.message(), "answer too large: 4000000000 bytes, more than the 2147483647 bytes an answer can hold");
  // A small replace right after the refusal must work normally and return the usual four-key
  // answer.
  auto next = file_function_command_invoke("text.replace", R"({"text":"ab","map":{"a":"x"}})");
  ASSERT_TRUE(next.ok()) << next.message();
  EXPECT_EQ(*next, R"({"content":"xb","message":"","output_paths":[],"status":"ok"})");
}

TEST(RequestGuard, TheHarnessAnswersTheCallAfterARefusedOne) {
  TempAppData app_data;
  MemoryLimit limit(2 * GIB);
  // "--" separates calls within one harness process: the refused call prints an ERR: line, the
  // next prints its JSON answer, and the process still exits 0.
  auto run = run_invoke({"action_call", "text.replace", runaway_replace_params(), "--", "action_call", "text.replace",
                         R"({"text":"ab","map":{"b":"y"}})"},
                        {"XDG_DATA_HOME=" + app_data.data_home()});
  EXPECT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(run.out,
            "ERR: answer too large: 4000000000 bytes, more than the 2147483647 bytes an answer can hold\n"
            R"({"content":"ay","message":"","output_paths":[],"status":"ok"})"
            "\n");
}

}  // namespace
