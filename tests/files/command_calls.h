#pragma once
// Calling routed commands from the tests of this area.

#include <gtest/gtest.h>

#include <string>

#include "commands/router.h"

namespace trevanquil::test {

// The answer of a command that must succeed, its content read as a value whichever form
// it was written in.
inline CommandResult call_ok(const std::string& command, const Json& params) {
  auto answer = route(command, params);
  EXPECT_TRUE(answer.ok()) << command << " " << params.dump() << ": " << (answer.ok() ? "" : answer.message());
  if (!answer.ok()) return CommandResult{};
  answer->content = command_content(*answer);
  answer->content_text.clear();
  return *answer;
}

// The error text of a command that must fail.
inline std::string call_error(const std::string& command, const Json& params) {
  auto answer = route(command, params);
  EXPECT_FALSE(answer.ok()) << command << " " << params.dump() << " succeeded";
  return answer.ok() ? std::string() : answer.message();
}

}  // namespace trevanquil::test
