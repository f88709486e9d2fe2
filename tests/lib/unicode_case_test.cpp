#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/unicode_case.h"

using namespace trevanquil;

TEST(UnicodeCase, LowerCasesWithTheFullMappingAndNoLocale) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"PNG", "png"},
      {"", ""},
      {"Ärger.ÖL", "ärger.öl"},
      {"ΣΑΣ", "σας"},                   // final sigma
      {"İ", "i\xCC\x87"},              // full mapping: i with combining dot above
      {"ǅ", "ǆ"},
      {"a\xff" "B", "a\xEF\xBF\xBD" "b"},  // invalid bytes become U+FFFD
  };
  for (const auto& [text, lower] : cases) EXPECT_EQ(to_lower_unicode(text), lower) << text;
}
