/*
 * Tests the i18n and template commands reached through route. These commands load the languages
 * list and one language's files, list the templates of a scope and category, and read a template's
 * content file. A missing parameter is logged as an error, while a parameter of the wrong type is
 * refused without a log line. Any parameter that forms a path is refused if it would lead out of
 * its folder or holds a NUL byte.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "commands/router.h"
#include "definitions/definition_pack.h"

using namespace trevanquil;
using trevanquil::test::DefinitionPack;
using trevanquil::test::LogCapture;
using trevanquil::test::write_file;

namespace {

struct ParamErrorCase {
  const char* command;
  Json params;
  const char* error;
  const char* log_line;  // nullptr: no error line
};

TEST(TranslationsAndTemplates, ParameterErrorsInTheirOrder) {
  DefinitionPack pack;
  // A missing key and a wrong-typed key give different messages. An array in place of the
  // parameter object counts as missing keys.
  const std::vector<ParamErrorCase> cases = {
      {"i18n.load.translation", Json::object(), "`lang_code` is required",
       "ERROR fn load_translation: `lang_code` is required"},
      {"i18n.load.translation", Json::array({"de"}), "`lang_code` is required",
       "ERROR fn load_translation: `lang_code` is required"},
      {"i18n.load.translation", Json{{"lang_code", nullptr}}, "`lang_code` must be a string", nullptr},
      {"template.list_templates", Json{{"category", "c"}}, "`scope` is required",
       "ERROR fn list_templates: `scope` is required"},
      {"template.list_templates", Json{{"scope", 1}}, "`scope` must be a string", nullptr},
      {"template.list_templates", Json{{"scope", "s"}}, "`category` is required",
       "ERROR fn list_templates: `category` is required"},
      {"template.get_template_content", Json{{"scope", "s"}, {"category", "c"}, {"content_file", "x"}},
       "`template` is required", "ERROR fn load_template: `template` is required"},
      {"template.get_template_content", Json{{"scope", "s"}, {"category", "c"}, {"template", "t"}},
       "`content_file` is required", "ERROR fn load_template: `content_file` is required"},
      {"template.get_template_content",
       Json{{"scope", "s"}, {"category", "c"}, {"template", "t"}, {"content_file", false}},
       "`content_file` must be a string", nullptr},
  };
  for (const auto& c : cases) {
    LogCapture capture;
    auto answer = route(c.command, c.params);
    ASSERT_FALSE(answer.ok()) << c.error;
    EXPECT_EQ(answer.message(), c.error);
    // Exactly one ERROR line is expected for a missing key, and none at all for a wrong type.
    EXPECT_EQ(capture.count_starting("ERROR"), c.log_line ? 1u : 0u) << c.error;
    if (c.log_line) {
      EXPECT_TRUE(capture.has(c.log_line)) << c.error;
    }
  }
}

TEST(Translations, LanguagesListAndOneLanguagesFiles) {
  DefinitionPack pack;
  // languages.json is returned exactly as parsed.
  write_file(pack.i18n_dir() + "/languages.json", R"([{"code":"en","name":"English"}])");
  write_file(pack.i18n_dir() + "/de/messages.json", R"({"hi":"Hallo"})");
  write_file(pack.i18n_dir() + "/fr/app.json", "{ broken");
  write_file(pack.i18n_dir() + "/fr/file-info.json", R"({"a":1})");
  write_file(pack.i18n_dir() + "/fr/messages.json", R"(["m"])");

  auto languages = route("i18n.load.languages", Json::object());
  ASSERT_TRUE(languages.ok()) << languages.message();
  EXPECT_EQ(languages->content, Json::parse(R"([{"code":"en","name":"English"}])"));

  auto german = route("i18n.load.translation", Json{{"lang_code", "de"}});
  ASSERT_TRUE(german.ok());
  // Only files that exist are included, keyed by their names without ".json", so "de" has just
  // "messages".
  EXPECT_EQ(to_compact_text(german->content), R"({"messages":{"hi":"Hallo"}})");

  LogCapture capture;
  auto french = route("i18n.load.translation", Json{{"lang_code", "fr"}});
  ASSERT_TRUE(french.ok());
  // The broken app.json becomes {} with one logged error, and a file holding an array is kept as
  // that array.
  EXPECT_EQ(to_compact_text(french->content), R"({"app":{},"file-info":{"a":1},"messages":["m"]})");
  EXPECT_EQ(capture.count_starting("ERROR Failed to load language data: "), 1u);

  // A language with no folder still gives an ok answer, with an empty object.
  auto missing = route("i18n.load.translation", Json{{"lang_code", "xx"}});
  ASSERT_TRUE(missing.ok());
  EXPECT_EQ(missing->status, "ok");
  EXPECT_EQ(missing->content, Json::object());
}

TEST(Translations, MissingLanguagesFileFailsWithItsError) {
  DefinitionPack pack;
  std::filesystem::create_directories(pack.i18n_dir());
  LogCapture capture;
  auto answer = route("i18n.load.languages", Json::object());
  ASSERT_FALSE(answer.ok());
  // The operating system's error text is passed through as the message.
  EXPECT_EQ(answer.message(), "No such file or directory (os error 2)");
  EXPECT_TRUE(capture.has("INFO Loading languages from: " + pack.i18n_dir() + "/languages.json"));
  EXPECT_TRUE(capture.has("ERROR Failed to load languages: No such file or directory (os error 2)"));
}

TEST(TranslationsAndTemplates, ParametersLeadingOutsideTheirFolderAreRefused) {
  DefinitionPack pack;
  // Files the climbing parameters would reach.
  write_file(pack.app_data_dir() + "/x", "secret");
  write_file(pack.app_data_dir() + "/i18n/messages.json", R"({"leak":true})");
  // With these files present, a parameter that slipped through would read real data instead of
  // failing for a missing file.
  write_file(pack.templates_dir() + "/s/c/t/meta.json", "{}");
  write_file(pack.templates_dir() + "/s/c/t/sub/part.html", "<p>part</p>");

  struct Case {
    const char* command;
    Json params;
    const char* key;
  };
  const Json base = {{"scope", "s"}, {"category", "c"}, {"template", "t"}};
  // Starts from a valid request with content_file "index.html" and overrides one key, so each case
  // breaks only that key.
  auto with = [&](const char* key, const char* value) {
    Json params = base;
    params["content_file"] = "index.html";
    params[key] = value;
    return params;
  };
  // Each case tries a different way out of its folder. "sub/../../../../../x" starts downward yet
  // still climbs out, and "/etc" and "/etc/passwd" are absolute.
  const std::vector<Case> cases = {
      {"i18n.load.translation", Json{{"lang_code", ".."}}, "lang_code"},
      {"i18n.load.translation", Json{{"lang_code", "/etc"}}, "lang_code"},
      {"template.get_template_content", with("content_file", "../../../../x"), "content_file"},
      {"template.get_template_content", with("content_file", "sub/../../../../../x"), "content_file"},
      {"template.get_template_content", with("content_file", "/etc/passwd"), "content_file"},
      {"template.get_template_content", with("template", "../t"), "template"},
      {"template.get_template_content", with("scope", "../../x"), "scope"},
      {"template.list_templates", Json{{"scope", "s"}, {"category", "../.."}}, "category"},
  };
  for (const auto& c : cases) {
    LogCapture capture;
    auto answer = route(c.command, c.params);
    ASSERT_FALSE(answer.ok()) << c.params.dump();
    // The message quotes the value exactly as it was sent.
    const std::string value = c.params[c.key];
    EXPECT_EQ(answer.message(), std::string("`") + c.key + "` leads outside its folder: " + value);
    // Each refusal logs one ERROR line.
    EXPECT_EQ(capture.count_starting("ERROR fn "), 1u) << c.params.dump();
  }
  // A NUL byte would cut the text short before the folder check saw it: refused as such.
  LogCapture capture;
  // std::string("..\0", 3) keeps the NUL as a third character, which a plain C string would drop.
  auto cut = route("template.list_templates", Json{{"scope", std::string("..\0", 3)}, {"category", "c"}});
  ASSERT_FALSE(cut.ok());
  EXPECT_EQ(cut.message(), "`scope` holds a NUL byte");
  EXPECT_EQ(capture.count_starting("ERROR fn "), 1u);

  auto inside = route("template.get_template_content", with("content_file", "sub/part.html"));
  ASSERT_TRUE(inside.ok()) << inside.message();
  EXPECT_EQ(inside->content, "<p>part</p>");
  // Climbing back inside the template folder is allowed, because "sub/../sub/part.html" ends
  // within it.
  auto climbing_back = route("template.get_template_content", with("content_file", "sub/../sub/part.html"));
  ASSERT_TRUE(climbing_back.ok()) << climbing_back.message();
}

TEST(Templates, ListsTemplateFoldersInByteOrder) {
  DefinitionPack pack;
  const std::string category = pack.templates_dir() + "/card/social";
  write_file(category + "/b/meta.json", R"({"title":"B"})");
  write_file(category + "/B2/meta.json", R"({"title":"B2"})");
  write_file(category + "/a/meta.json", R"({"title":"A","content_file":"index.html"})");
  // The preview holds a NUL and a 0xff byte, so the test shows that raw bytes come back unchanged.
  write_file(category + "/a/preview.webp", std::string("RI\0\xff", 4));
  write_file(category + "/readme.txt", "not a template");
  // "c" has no meta.json and is left out of the list; readme.txt is a plain file and is left out
  // too.
  std::filesystem::create_directories(category + "/c");
  std::filesystem::create_directories(category + "/linked-target");
  write_file(category + "/linked-target/meta.json", R"({"title":"L"})");
  // A symlink to a directory is listed under its own name, alongside its target.
  std::filesystem::create_directory_symlink(category + "/linked-target", category + "/z-link");

  LogCapture capture;
  auto answer = route("template.list_templates", Json{{"scope", "card"}, {"category", "social"}});
  ASSERT_TRUE(answer.ok()) << answer.message();
  std::vector<std::string> names;
  for (const auto& item : answer->content) names.push_back(item["name"]);
  // Byte order puts "B2" before the lowercase names.
  EXPECT_EQ(names, (std::vector<std::string>{"B2", "a", "b", "linked-target", "z-link"}));
  // The preview comes back as one number per byte. A template without preview.webp gets an empty
  // array and a warning that names the file it looked for.
  EXPECT_EQ(answer->content[1]["preview"], Json::parse("[82,73,0,255]"));
  EXPECT_EQ(answer->content[1]["meta"]["content_file"], "index.html");
  EXPECT_EQ(answer->content[0]["preview"], Json::array());
  // The one JSON load error comes from the missing meta.json of "c".
  EXPECT_EQ(capture.count_starting("ERROR load_json_file error: "), 1u);
  EXPECT_EQ(capture.count_starting("WARN failed to read preview file: " + category + "/B2/preview.webp, error: "), 1u);
}

TEST(Templates, MissingCategoryAndContentFile) {
  DefinitionPack pack;
  write_file(pack.templates_dir() + "/s/c/t/meta.json", "{}");
  write_file(pack.templates_dir() + "/s/c/t/bad.txt", std::string("\xff\xfe", 2));
  std::filesystem::create_directories(pack.templates_dir() + "/s/c/t/folder");

  LogCapture capture;
  auto category = route("template.list_templates", Json{{"scope", "s"}, {"category", "none"}});
  ASSERT_FALSE(category.ok());
  EXPECT_EQ(category.message(), "Template category not found");
  // The logged line adds the full category path to the shorter message that is returned.
  EXPECT_TRUE(capture.has("ERROR Template category not found: " + pack.templates_dir() + "/s/none"));

  const Json base = {{"scope", "s"}, {"category", "c"}, {"template", "t"}};
  struct Case {
    const char* file;
    const char* error;
  };
  // A missing content file gives "not found". A file whose bytes are not valid text and a folder
  // both give the same read error.
  for (const auto& c : {Case{"none.html", "Template content file not found"}, Case{"bad.txt", "read content file error"},
                        Case{"folder", "read content file error"}}) {
    Json params = base;
    params["content_file"] = c.file;
    auto answer = route("template.get_template_content", params);
    ASSERT_FALSE(answer.ok()) << c.file;
    EXPECT_EQ(answer.message(), c.error) << c.file;
  }
  EXPECT_TRUE(capture.has("ERROR Template content file not found: " + pack.templates_dir() + "/s/c/t/none.html"));
  // Each of the two read failures logs its own ERROR line.
  EXPECT_EQ(capture.count_starting("ERROR read content file error: "), 2u);
}

}  // namespace
