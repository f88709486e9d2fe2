/*
 * Checks the pack version comparison used to decide whether an offered data pack replaces the
 * installed one, and the trimming of version text.
 */
#include <gtest/gtest.h>

#include "lib/pack_version.h"

using namespace trevanquil;

// When both sides are dotted numbers they compare part by part as numbers. Missing parts count as
// zero, so "1.2" equals "1.2.0", and leading zeros are ignored, so "1.02" equals "1.2". A 20-digit
// part is more than a 64-bit unsigned integer can hold, and it still compares correctly. Anything
// else compares by bytes: "1.0-beta" is newer than its prefix "1.0", and "1..2" loses to "1.1"
// because '.' sorts before '1'.
TEST(PackVersion, NumericWhenBothAreDottedNumbersElseByteOrder) {
  struct Case {
    const char* offered;
    const char* installed;
    bool newer;
  };
  const Case cases[] = {
      {"0.10", "0.9", true},      {"0.9", "0.10", false},   {"10", "9", true},          {"1.2.0", "1.2.0", false},
      {"1.2", "1.2.0", false},    {"1.2.1", "1.2", true},   {"1.02", "1.2", false},     {"1", "0", true},
      {"0", "0", false},          {"1.0-beta", "1.0", true}, {"a", "b", false},         {"b", "a", true},
      {"99999999999999999999.1", "99999999999999999999.0", true}, {"1..2", "1.1", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_newer_pack_version(c.offered, c.installed), c.newer) << c.offered << " vs " << c.installed;
}

// Only the ends are trimmed, multi-byte space characters included. Inner spaces stay, and
// all-space input becomes empty.
TEST(PackVersion, TrimsUnicodeSpace) {
  EXPECT_EQ(trim_unicode_space(" \t1.2.0\r\n"), "1.2.0");
  EXPECT_EQ(trim_unicode_space("\xE3\x80\x80" "1.0\xC2\xA0"), "1.0");
  EXPECT_EQ(trim_unicode_space("  "), "");
  EXPECT_EQ(trim_unicode_space("a b"), "a b");
}
