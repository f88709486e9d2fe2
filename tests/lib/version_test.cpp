/*
 * Checks compare_version against two tables: each good row must give an ok answer equal to its
 * expected truth, and each bad row must fail with exactly the listed message. The good rows show
 * that missing trailing parts count as zero, parts compare as numbers, leading zeros are ignored
 * and the first "digits.digits" in the text decides. The bad rows fix which fault is reported when
 * several are present: a bad version or an oversized number is reported before a bad operator.
 */
#include <gtest/gtest.h>

#include <string>

#include "lib/version.h"

using namespace trevanquil;

namespace {

// One row: the left version text, the operator, the right version text and the expected truth of
// "a op b".
struct VersionCase {
  std::string a, op, b;
  bool expected;
};

TEST(CompareVersion, AnswersTheOperatorsTruth) {
  // The largest part accepted is 4294967295 (2^32 - 1); one more gives the "too large" fault in
  // the next test.
  const VersionCase cases[] = {
      {"1.2", "=", "1.2.0", true},
      {"1.10.0", ">", "1.9.9", true},
      {"release-2.0.1-beta", ">=", "2.0", true},
      {"1.2.3.4", "=", "1.2.3", true},
      {"1.02", "eq", "1.2", true},
      {"1.0.1", "!=", "1.0.0", true},
      {"1.0.0", "ne", "1.0.1", true},
      {"1.0", "!=", "1.0.0", false},
      {"1.0", "ne", "1.0.0", false},
      {"2.0", "<", "10.0", true},
      {"2.0", "lt", "2.0", false},
      {"2.0", "<=", "2.0", true},
      {"2.0", "le", "1.9", false},
      {"3.1", "gt", "3.0.9", true},
      {"3.1", "ge", "3.1.1", false},
      {"4294967295.0", ">", "4294967294.9", true},
      // The first "digits.digits" decides; "1.x" is skipped over.
      {"v1.x then 2.3", "=", "2.3.0", true},
      // Any script's decimal digits are found, as the engine's \d finds them...
      {"1.2 \xD9\xA3", "=", "1.2", true},
      {"00000000000000000007.1", "=", "7.1", true},
  };
  for (const auto& c : cases) {
    auto answer = compare_version(c.a, c.op, c.b);
    // ASSERT ends this test at the first error answer, printing its message, because dereferencing
    // a failed answer would be meaningless.
    ASSERT_TRUE(answer.ok()) << c.a << " " << c.op << " " << c.b << ": " << answer.message();
    EXPECT_EQ(*answer, c.expected) << c.a << " " << c.op << " " << c.b;
  }
}

// Where a row holds two faults, the expected message shows which check runs first: "===" beside
// "4294967296.0" still yields the number fault.
TEST(CompareVersion, ReportsTheFirstFault) {
  struct FaultCase {
    std::string a, op, b, message;
  };
  // Messages are compared in full, so a changed wording or a changed order of checks fails these
  // rows.
  const FaultCase cases[] = {
      {"10", "=", "1.0", "Invalid version format"},
      {"1.x", "=", "1.0", "Invalid version format"},
      {"1.0", "=", "", "Invalid version format"},
      {"4294967296.0", "=", "1.0", "number too large to fit in target type"},
      {"4294967296.0", "===", "1.0", "number too large to fit in target type"},
      {"1.0", "bad", "1.0.99999999999", "number too large to fit in target type"},
      // ...but only ASCII digits convert to numbers.
      {"\xD9\xA1.\xD9\xA2", "=", "1.2", "invalid digit found in string"},
      {"1.2.\xD9\xA3", "=", "1.2.3", "invalid digit found in string"},
      {"1.0", "==", "1.0", "Invalid operator"},
      {"1.0", "EQ", "1.0", "Invalid operator"},
      {"1.0", " =", "1.0", "Invalid operator"},
      {"1.0", "= ", "1.0", "Invalid operator"},
      {"1.0", "", "1.0", "Invalid operator"},
      {"1.x", "bad", "1.0", "Invalid version format"},
  };
  for (const auto& c : cases) {
    auto answer = compare_version(c.a, c.op, c.b);
    ASSERT_FALSE(answer.ok()) << c.a << " " << c.op << " " << c.b;
    EXPECT_EQ(answer.message(), c.message) << c.a << " " << c.op << " " << c.b;
  }
}

}  // namespace
