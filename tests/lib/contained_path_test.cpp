#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/contained_path.h"

using namespace trevanquil;

TEST(ContainedPath, RefusesAbsolutePathsAndClimbingAboveTheBase) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"", true},          {"de", true},           {"a/b/c.html", true},  {"a/../b", true},
      {"./a", true},       {"a//b/", true},         {"..", false},         {"../x", false},
      {"a/../../x", false}, {"/etc/passwd", false}, {"a/./../..", false},  {"...", true},
      {"..a/b", true},     {"a\\..\\..", true},     {"sub/../../../../x", false},
  };
  for (const auto& [path, inside] : cases) EXPECT_EQ(stays_below_when_joined(path), inside) << path;
}
