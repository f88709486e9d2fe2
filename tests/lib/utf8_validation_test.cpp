#include <gtest/gtest.h>

#include <string>

#include "lib/utf8.h"

using namespace trevanquil;

namespace {

// Invalid bytes placed around the eight-byte ASCII steps are still found.
TEST(Utf8Validation, FaultsAreFoundAtEveryPositionAroundAsciiRuns) {
  for (size_t length = 0; length <= 24; ++length) {
    const std::string ascii(length, 'a');
    EXPECT_TRUE(is_valid_utf8(ascii)) << length;
    for (size_t at = 0; at <= length; ++at) {
      std::string bad = ascii;
      bad.insert(at, "\xFF");
      EXPECT_FALSE(is_valid_utf8(bad)) << length << " " << at;
      std::string truncated = ascii;
      truncated.insert(at, "\xE4\xB8");  // two of the three bytes of U+4E2D
      EXPECT_FALSE(is_valid_utf8(truncated)) << length << " " << at;
      std::string good = ascii;
      good.insert(at, "\xE4\xB8\xAD");
      EXPECT_TRUE(is_valid_utf8(good)) << length << " " << at;
    }
  }
}

}  // namespace
