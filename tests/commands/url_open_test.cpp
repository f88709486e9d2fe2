#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "commands/router.h"
#include "lib/desktop_open.h"
#include "support/stand_in_desktop.h"
#include "support/test_support.h"

using namespace trevanquil;
using trevanquil::test::run_invoke;
using trevanquil::test::StandInDesktop;

namespace {

TEST(UrlScheme, IsTheLowerCasedSchemeOrNothing) {
  const std::pair<std::string, std::string> cases[] = {
      {"https://example.com", "https"}, {"HTTP://x", "http"},   {"mailto:a@b.c", "mailto"},
      {"file:///etc/passwd", "file"},   {"/etc/passwd", ""},    {"example.com", ""},
      {"", ""},                         {"1http://x", ""},      {"ht tp://x", ""},
      {"view-source:http://x", "view-source"},
  };
  for (const auto& [url, scheme] : cases) EXPECT_EQ(url_scheme(url), scheme) << url;
}

TEST(UrlOpen, ParameterErrors) {
  const std::pair<std::string, std::string> cases[] = {
      {R"({})", "`url` is required"},
      {R"([])", "`url` is required"},
      {R"({"url": 5})", "`url` must be a string"},
      {R"({"url": null})", "`url` must be a string"},
      {R"({"url": ["https://example.com"]})", "`url` must be a string"},
  };
  for (const auto& [params, message] : cases) {
    auto answer = route("url.open", Json::parse(params));
    ASSERT_FALSE(answer.ok()) << params;
    EXPECT_EQ(answer.message(), message) << params;
  }
}

TEST(UrlOpen, OnlyWebAndMailAddressesAreOpened) {
  StandInDesktop desktop;
  for (const char* url : {"file:///etc/passwd", "FILE:///etc/passwd", "/etc/passwd", "", "javascript:alert(1)",
                          "ftp://example.com/x", "smb://host/share", "example.com", "vscode://open?x"}) {
    auto answer = route("url.open", Json{{"url", url}});
    ASSERT_FALSE(answer.ok()) << url;
    EXPECT_EQ(answer.message(), std::string("Only http, https and mailto addresses can be opened: ") + url);
  }
  EXPECT_FALSE(std::filesystem::exists(desktop.received_path()));
}

TEST(UrlOpen, FileAddressIsRefusedThroughTheInterface) {
  StandInDesktop desktop;
  const auto output = run_invoke({"action_call", "url.open", R"({"url":"file:///etc/passwd"})"});
  EXPECT_EQ(output.exit_code, 1);
  EXPECT_EQ(output.out, "ERR: Only http, https and mailto addresses can be opened: file:///etc/passwd\n");
  EXPECT_FALSE(std::filesystem::exists(desktop.received_path()));
}

TEST(UrlOpen, HandsTheAddressToTheDefaultApplicationAsOneValue) {
  const char* urls[] = {"https://example.com/a?b=c&d=$(touch pwned);e", "mailto:ann@example.com?subject=hi there"};
  for (const char* url : urls) {
    StandInDesktop desktop;
    const auto output = run_invoke({"action_call", "url.open", Json{{"url", url}}.dump()});
    ASSERT_EQ(output.exit_code, 0) << output.err;
    EXPECT_EQ(Json::parse(output.out)["content"], url);
    const std::string received = desktop.wait_for_received();
    EXPECT_EQ(received, std::string(url) + "|");
  }
}

}  // namespace
