#include <gtest/gtest.h>
#include <sodium.h>

#include <filesystem>
#include <string>

#include "lib/base64.h"
#include "shell/content_types.h"
#include "shell/percent_decode.h"
#include "shell/ui_assets.h"
#include "support/test_programs.h"
#include "support/test_support.h"

namespace trevanquil {
extern const AssetTable TEST_UI_ASSETS;
}

using namespace trevanquil;
using trevanquil::test::LogCapture;
using trevanquil::test::read_file;

namespace {

const std::string FIXTURE = SHELL_FIXTURE_DIR;

TEST(UiAssets, EveryFileOfTheFolderIsInTheTableAndDecompressesToItsBytes) {
  size_t files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(FIXTURE)) {
    if (!entry.is_regular_file()) continue;
    ++files;
    const std::string key = "/" + std::filesystem::relative(entry.path(), FIXTURE).generic_string();
    const AssetRecord* record = find_asset(TEST_UI_ASSETS, key);
    ASSERT_NE(record, nullptr) << key;
    auto content = decompress_asset(TEST_UI_ASSETS, *record);
    ASSERT_TRUE(content.ok()) << content.message();
    EXPECT_EQ(*content, read_file(entry.path())) << key;
  }
  EXPECT_EQ(TEST_UI_ASSETS.record_count, files);
}

TEST(UiAssets, RequestsFindTheirFileOrFallBackToIndexHtml) {
  struct Case {
    const char* request;
    const char* served_key;
  };
  const Case cases[] = {
      {"", "/index.html"},
      {"/", "/index.html"},
      {"/index.html", "/index.html"},
      {"/settings", "/index.html"},  // an interface route: no key, no .html, no folder
      {"/settings/", "/index.html"},
      {"/assets/index-Old1.js", "/index.html"},  // a script of an older build
      {"/page", "/page.html"},
      {"/docs", "/docs/index.html"},
      {"/docs/", "/docs/index.html"},
      {"/assets/app-Ab_1-x.js", "/assets/app-Ab_1-x.js"},
      {"/my%20file.txt", "/my file.txt"},
      {"/%61ssets/style-Q1.css", "/assets/style-Q1.css"},
      {"/Assets/style-Q1.css", "/index.html"},  // keys are case-sensitive
      {"/assets%2fstyle-Q1.css", "/assets/style-Q1.css"},
      {"/../index.html", "/index.html"},
      {"/%00", "/index.html"},
  };
  for (const auto& c : cases) {
    auto served = serve_asset(TEST_UI_ASSETS, c.request);
    ASSERT_TRUE(served.ok()) << c.request << ": " << served.message();
    EXPECT_EQ(served->key, c.served_key) << c.request;
  }
}

TEST(UiAssets, EachFallbackIsADebugLine) {
  LogCapture log;
  auto served = serve_asset(TEST_UI_ASSETS, "/settings");
  ASSERT_TRUE(served.ok());
  EXPECT_TRUE(log.has("DEBUG Asset `settings` not found; fallback to settings.html"));
  EXPECT_TRUE(log.has("DEBUG Asset `settings` not found; fallback to settings/index.html"));
  EXPECT_TRUE(log.has("DEBUG Asset `settings` not found; fallback to index.html"));
  EXPECT_EQ(log.count_starting("DEBUG Asset"), 3u);
}

TEST(UiAssets, ServedFilesCarryTheContentTypeOfTheirKind) {
  const std::pair<const char*, const char*> cases[] = {
      {"/index.html", "text/html"},
      {"/assets/app-Ab_1-x.js", "text/javascript"},
      {"/assets/worker-Zz9.mjs", "text/javascript"},
      {"/assets/style-Q1.css", "text/css"},
      {"/icon.png", "image/png"},
      {"/assets/font-K2.woff2", "font/woff2"},
      {"/my%20file.txt", "text/plain"},
      {"/picture.dat", "image/png"},  // by content
      {"/notes.xyz", "text/plain"},
  };
  for (const auto& [request, type] : cases) {
    auto served = serve_asset(TEST_UI_ASSETS, request);
    ASSERT_TRUE(served.ok()) << request;
    EXPECT_EQ(served->content_type, type) << request;
  }
}

TEST(UiAssets, ScriptHashesListEveryJsFileByKey) {
  ASSERT_EQ(TEST_UI_ASSETS.script_hash_count, 1u);  // .mjs is not .js
  ASSERT_EQ(sodium_init() >= 0, true);
  const std::string plain = read_file(FIXTURE + "/assets/app-Ab_1-x.js");
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(plain.data()), plain.size());
  const std::string expected =
      "'sha256-" + base64_encode(std::string_view(reinterpret_cast<char*>(digest), sizeof digest)) + "'";
  EXPECT_EQ(TEST_UI_ASSETS.script_hashes[0], expected);
  EXPECT_EQ(expected.size(), 53u);
}

TEST(PercentDecode, DecodesPairsOfHexDigitsAndKeepsEverythingElse) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain", "plain"},
      {"%20", " "},
      {"a%41b", "aAb"},
      {"%2f%2F", "//"},
      {"%zz", "%zz"},
      {"%", "%"},
      {"%4", "%4"},
      {"100%", "100%"},
      {"%E2%82%AC", "\xE2\x82\xAC"},
      {"%00", std::string(1, '\0')},
      {"%%41", "%A"},
      {"%252F", "%2F"},  // decoded once only
  };
  for (const auto& [encoded, decoded] : cases) EXPECT_EQ(percent_decode(encoded), decoded) << encoded;
}

TEST(ContentTypes, KnownExtensionsIgnoreCaseAndUnknownOnesAreSniffed) {
  const struct {
    const char* key;
    std::string content;
    const char* type;
  } cases[] = {
      {"/a.HTML", "", "text/html"},
      {"/a.Js", "", "text/javascript"},
      {"/a.svg", "", "image/svg+xml"},
      {"/a.json", "", "application/json"},
      {"/a.js.map", "", "application/json"},
      {"/a.wasm", "", "application/wasm"},
      {"/a.webp", "", "image/webp"},
      {"/a.ttf", "", "font/ttf"},
      {"/a.woff", "", "font/woff"},
      {"/a.ico", "", "image/vnd.microsoft.icon"},
      {"/a.webmanifest", "", "application/manifest+json"},
      {"/noext", "hello", "text/plain"},
      {"/.hidden", "hello", "text/plain"},
      {"/a.bin", std::string("\xff\xd8\xff\xe0", 4), "image/jpeg"},
      {"/a.bin", std::string("RIFF\x10\0\0\0WEBPVP8 ", 16), "image/webp"},
      {"/a.bin", std::string("\0asm\1\0\0\0", 8), "application/wasm"},
      {"/a.bin", std::string("\x80\x81\0", 3), "application/octet-stream"},
      {"/a.bin", "<svg xmlns", "image/svg+xml"},
  };
  for (const auto& c : cases) EXPECT_EQ(content_type_for(c.key, c.content), c.type) << c.key;
}

}  // namespace
