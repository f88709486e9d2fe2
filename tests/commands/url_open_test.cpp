/*
 * Tests url_scheme and the url.open command without starting a real browser. StandInDesktop points
 * the XDG configuration and data folders at a temporary tree. Its only application, the default
 * for http, https, mailto, file addresses and folders, is a shell script that records its
 * arguments in a file. Refused addresses must leave that file absent, and accepted ones must reach
 * the script as exactly one argument.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "commands/router.h"
#include "lib/desktop_open.h"
#include "support/test_support.h"

using namespace trevanquil;
using trevanquil::test::read_file;
using trevanquil::test::run_invoke;
using trevanquil::test::ScopedEnv;
using trevanquil::test::TempAppData;
using trevanquil::test::TempDir;
using trevanquil::test::write_file;

namespace {

// A desktop whose only application is a stand-in that writes the address it was given
// to a file: the default-application lookup is real, no browser is ever started.
class StandInDesktop {
 public:
  // Members are initialised in declaration order, so temp_ must stay declared before the ScopedEnv
  // members, whose initialisers build paths from it.
  StandInDesktop()
      : config_env_("XDG_CONFIG_HOME", (temp_ / "config").c_str()),
        data_dirs_env_("XDG_DATA_DIRS", (temp_ / "system-data").c_str()),
        desktop_env_("XDG_CURRENT_DESKTOP", nullptr),
        bus_env_("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/trevanquil-test-bus") {
    const std::string program = temp_ / "standin.sh";
    // Writes each argument followed by | to a .part file and renames it when done, so the received
    // file appears only when complete and is never read half written.
    write_file(program, "#!/bin/sh\nprintf '%s|' \"$@\" > '" + received_path() + ".part'\nmv '" + received_path() +
                            ".part' '" + received_path() + "'\n");
    ::chmod(program.c_str(), 0755);
    write_file(app_data_.data_home() + "/applications/trevanquil-standin.desktop",
               "[Desktop Entry]\nType=Application\nName=Stand-in\nExec=" + program +
                   " %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;x-scheme-handler/mailto;"
                   "x-scheme-handler/file;inode/directory;\n");
    // file and inode/directory are mapped to the recording script as well, so a file address that
    // got through would be recorded.
    write_file(temp_ / "config/mimeapps.list",
               "[Default Applications]\nx-scheme-handler/http=trevanquil-standin.desktop\n"
               "x-scheme-handler/https=trevanquil-standin.desktop\n"
               "x-scheme-handler/mailto=trevanquil-standin.desktop\n"
               "x-scheme-handler/file=trevanquil-standin.desktop\n"
               "inode/directory=trevanquil-standin.desktop\n");
    // An empty system data folder leaves the recording script as the only application that can be
    // found.
    std::filesystem::create_directories(temp_ / "system-data");
  }

  std::string received_path() const { return temp_ / "received"; }

  // What the stand-in was started with, once it has run (it is started in the background).
  std::string wait_for_received() const {
    // Polls up to 1000 times, every 10 ms, for about ten seconds, then gives up with a text that
    // no expected value matches.
    for (int attempt = 0; attempt < 1000; ++attempt) {
      if (std::filesystem::exists(received_path())) return read_file(received_path());
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "(stand-in never ran)";
  }

 private:
  TempDir temp_;
  TempAppData app_data_;
  ScopedEnv config_env_, data_dirs_env_, desktop_env_, bus_env_;
};

// The scheme is lowercased and may contain a hyphen, as in view-source; a leading digit, a blank,
// or no colon at all gives the empty text.
TEST(UrlScheme, IsTheLowerCasedSchemeOrNothing) {
  const std::pair<std::string, std::string> cases[] = {
      {"https://example.com", "https"}, {"HTTP://x", "http"},   {"mailto:a@b.c", "mailto"},
      {"file:///etc/passwd", "file"},   {"/etc/passwd", ""},    {"example.com", ""},
      {"", ""},                         {"1http://x", ""},      {"ht tp://x", ""},
      {"view-source:http://x", "view-source"},
  };
  for (const auto& [url, scheme] : cases) EXPECT_EQ(url_scheme(url), scheme) << url;
}

// Params that are not an object, or that lack url, give the required error; any url that is not a
// string gives the type error.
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
  // Only the three schemes pass, compared after lowercasing, so FILE is refused too, and the
  // message ends with the address as given.
  for (const char* url : {"file:///etc/passwd", "FILE:///etc/passwd", "/etc/passwd", "", "javascript:alert(1)",
                          "ftp://example.com/x", "smb://host/share", "example.com", "vscode://open?x"}) {
    auto answer = route("url.open", Json{{"url", url}});
    ASSERT_FALSE(answer.ok()) << url;
    EXPECT_EQ(answer.message(), std::string("Only http, https and mailto addresses can be opened: ") + url);
  }
  // None of the refused addresses reached the recording script.
  EXPECT_FALSE(std::filesystem::exists(desktop.received_path()));
}

TEST(UrlOpen, FileAddressIsRefusedThroughTheInterface) {
  StandInDesktop desktop;
  const auto output = run_invoke({"action_call", "url.open", R"({"url":"file:///etc/passwd"})"});
  // Through the interface, a refusal exits with code 1 and prints ERR followed by the message.
  EXPECT_EQ(output.exit_code, 1);
  EXPECT_EQ(output.out, "ERR: Only http, https and mailto addresses can be opened: file:///etc/passwd\n");
  EXPECT_FALSE(std::filesystem::exists(desktop.received_path()));
}

TEST(UrlOpen, HandsTheAddressToTheDefaultApplicationAsOneValue) {
  // Query text containing &, ; and $(...), and a mailto address containing a blank, must arrive
  // unchanged.
  const char* urls[] = {"https://example.com/a?b=c&d=$(touch pwned);e", "mailto:ann@example.com?subject=hi there"};
  for (const char* url : urls) {
    // A fresh desktop is built for each address, so the received file from the previous address
    // cannot be read.
    StandInDesktop desktop;
    const auto output = run_invoke({"action_call", "url.open", Json{{"url", url}}.dump()});
    ASSERT_EQ(output.exit_code, 0) << output.err;
    EXPECT_EQ(Json::parse(output.out)["content"], url);
    const std::string received = desktop.wait_for_received();
    // A single trailing | means the script received exactly one argument.
    EXPECT_EQ(received, std::string(url) + "|");
  }
}

}  // namespace
