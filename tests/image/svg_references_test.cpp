// The rewriting of language tests and file references before an SVG text is parsed.
#include "image/svg_references.h"

#include <gtest/gtest.h>

namespace trevanquil {
namespace {

TEST(SystemLanguage, PassesForEnglishOnly) {
  const std::pair<std::string, bool> cases[] = {
      {"en", true},     {"en-US", true},  {"de, en-GB", true}, {" en ", true}, {"fr,en", true},
      {"de", false},    {"", false},      {"eng", false},      {"en_US", false}, {"de-en", false},
      {"EN", false},    {"fr, de", false},
  };
  for (const auto& [value, passes] : cases) EXPECT_EQ(system_language_passes(value), passes) << value;
}

TEST(FileUrl, EscapesEverythingButUnreservedBytesAndSlashes) {
  EXPECT_EQ(file_url_of("/a/b-c_d.e~f/x.png"), "file:///a/b-c_d.e~f/x.png");
  EXPECT_EQ(file_url_of("/a b/%#?\xc3\xa9.png"), "file:///a%20b/%25%23%3F%C3%A9.png");
}

TEST(SettleSvgReferences, RewritesLanguageTestsAndFilePaths) {
  const struct {
    std::string in;
    std::optional<std::string> out;
  } cases[] = {
      {R"(<svg><rect/></svg>)", std::nullopt},
      {R"(<g systemLanguage="en-US" fill="red"/>)", R"(<g  fill="red"/>)"},
      {R"(<g systemLanguage='de'/>)", R"(<g requiredExtensions="never"/>)"},
      // A failing language test takes the place of the element's own extension test.
      {R"(<g requiredExtensions="" systemLanguage="de"/>)", R"(<g  requiredExtensions="never"/>)"},
      {R"(<g requiredExtensions="" systemLanguage="en"/>)", R"(<g requiredExtensions="" />)"},
      {R"(<g systemLanguage="&#101;n"/>)", R"(<g />)"},
      {R"(<g systemLanguage="&lang;"/>)", R"(<g requiredExtensions="never"/>)"},
      {R"(<image href="dot.png"/>)", R"(<image href="file:///work/dot.png"/>)"},
      {R"(<image xlink:href="../up one.png"/>)", R"(<image xlink:href="file:///work/../up%20one.png"/>)"},
      {R"(<image href="/abs/a&amp;b.png"/>)", R"(<image href="file:///abs/a%26b.png"/>)"},
      {R"(<use href="other.svg#shape"/>)", R"(<use href="file:///work/other.svg#shape"/>)"},
      {R"(<use href="#shape"/><image href="data:image/png;base64,AA"/>)", std::nullopt},
      {R"(<image href="file:///x.png"/><image href="http://host/x.png"/>)", std::nullopt},
      // Markup that is not a tag is left alone.
      {R"(<!-- <image href="a.png"/> --><![CDATA[<g systemLanguage="de"/>]]><?pi href="a"?>)", std::nullopt},
      {R"(<!DOCTYPE svg [<!ENTITY e "<g systemLanguage='de'/>">]><svg/>)", std::nullopt},
      {R"(<text>systemLanguage="de" href="a.png"</text>)", std::nullopt},
      {R"(<image href="a.png)", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(settle_svg_references(c.in, "/work"), c.out) << c.in;
}

TEST(SettleSvgReferences, RelativePathsStayWithoutACurrentFolder) {
  EXPECT_EQ(settle_svg_references(R"(<image href="a.png"/>)", ""), std::nullopt);
  EXPECT_EQ(settle_svg_references(R"(<image href="/a.png"/>)", ""), R"(<image href="file:///a.png"/>)");
}

}  // namespace
}  // namespace trevanquil
