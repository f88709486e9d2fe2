// Downloads from real servers on 127.0.0.1: resume, statuses, redirects, headers, proxies.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <regex>

#include "commands/http_cmd.h"
#include "http/local_server.h"
#include "http/raw_server.h"
#include "log/log.h"
#include "support/test_support.h"

using namespace trevanquil;
using namespace trevanquil::test;

namespace {

// Numbered lines are appended until the body is at least 300000 bytes, so the text at any offset
// differs from the text at other offsets.
std::string body_bytes() {
  std::string body;
  for (int i = 0; body.size() < 300000; ++i) body += "line " + std::to_string(i) + " of the served file\n";
  return body;
}

// Built once and shared by the /file handler and by the expectations.
const std::string BODY = body_bytes();

// No proxy from the machine's environment may sit between the tests and 127.0.0.1.
struct NoProxyEnvironment {
  // One ScopedEnv per proxy variable, upper and lower case, each given nullptr and held for the
  // fixture's lifetime.
  std::vector<std::unique_ptr<ScopedEnv>> cleared;
  NoProxyEnvironment() {
    for (const char* name : {"HTTP_PROXY", "http_proxy", "HTTPS_PROXY", "https_proxy", "ALL_PROXY", "all_proxy",
                             "NO_PROXY", "no_proxy"}) {
      cleared.push_back(std::make_unique<ScopedEnv>(name, nullptr));
    }
  }
};

class Download : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& routes = server_.routes();
    routes.Get("/file", [](const httplib::Request& request, httplib::Response& response) {
      std::smatch match;
      const std::string range = request.get_header_value("Range");
      // Only an open-ended "bytes=N-" is examined. A start at or past the body size gets 416 with
      // no body, which is how a resume of a complete file is answered.
      if (std::regex_match(range, match, std::regex("bytes=(\\d+)-")) && std::stoull(match[1]) >= BODY.size()) {
        response.status = 416;
        return;
      }
      // The server library cuts the body to the requested range itself.
      response.status = range.empty() ? 200 : 206;
      response.set_content(BODY, "application/octet-stream");
    });
    routes.Get("/always-206", [](const httplib::Request&, httplib::Response& response) {
      response.status = 206;
      response.set_content("partial answer", "text/plain");
    });
    routes.Get("/status/(\\d+)", [](const httplib::Request& request, httplib::Response& response) {
      // Answers with whatever status code the path names, so any status can be tried.
      response.status = std::stoi(request.matches[1]);
      response.set_content("error page", "text/plain");
    });
    routes.Get("/hops/(\\d+)", [](const httplib::Request& request, httplib::Response& response) {
      const int left = std::stoi(request.matches[1]);
      // Each hop redirects to the next lower count, and hop 0 redirects to /file. So /hops/N makes
      // N+1 redirects: /hops/9 gives ten and /hops/10 gives eleven.
      response.set_redirect(left == 0 ? "/file" : "/hops/" + std::to_string(left - 1));
    });
    routes.Get("/to-local-file", [](const httplib::Request&, httplib::Response& response) {
      // Redirects to a non-HTTP scheme, so the scheme check can be tested after a redirect.
      response.set_redirect("file:///etc/hostname");
    });
    routes.Get("/small", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("small", "text/plain");
    });
    // Started only after all handlers are registered, as LocalServer requires.
    server_.start();
  }

  CommandAnswer download(Json params) { return http_download_file(params); }

  // Declared before server_, so it is constructed first and destroyed last, covering the server's
  // whole life and every download.
  NoProxyEnvironment no_proxy_;
  LocalServer server_;
  TempDir dir_;
};

TEST_F(Download, WholeFileIntoNewFoldersAnswersThePathAsGiven) {
  const std::string out = dir_ / "a/b/file.bin";
  auto answer = download({{"url", server_.url("/file")}, {"output_file", out}});
  ASSERT_TRUE(answer.ok()) << answer.message();
  // The answer reports the output path exactly as passed, both in output_paths and as content.
  EXPECT_EQ(answer->message, "File downloaded successfully");
  EXPECT_EQ(answer->output_paths, std::vector<std::string>{out});
  EXPECT_EQ(answer->content, Json(out));
  EXPECT_EQ(read_file(out), BODY);
  // Without resume no Range header is sent, and no User-Agent header either.
  EXPECT_EQ(server_.requests().back().count("Range"), 0u);
  EXPECT_EQ(server_.requests().back().count("User-Agent"), 0u);
}

TEST_F(Download, ResumeAppendsTheMissingRange) {
  const std::string out = dir_ / "part.bin";
  // With 1000 bytes already present, the request asks from byte 1000, and the 206 remainder is
  // appended to give the whole body.
  write_file(out, BODY.substr(0, 1000));
  auto answer = download({{"url", server_.url("/file")}, {"output_file", out}, {"resume", true}});
  ASSERT_TRUE(answer.ok()) << answer.message();
  EXPECT_EQ(server_.requests().back().find("Range")->second, "bytes=1000-");
  EXPECT_EQ(read_file(out), BODY);
}

TEST_F(Download, ResumeWithoutAFileAsksFromZero) {
  const std::string out = dir_ / "new/dir/file.bin";
  // output_path is accepted in place of output_file. A missing file counts as length zero, and its
  // missing folders are created.
  ASSERT_TRUE(download({{"url", server_.url("/file")}, {"output_path", out}, {"resume", true}}).ok());
  EXPECT_EQ(server_.requests().back().find("Range")->second, "bytes=0-");
  EXPECT_EQ(read_file(out), BODY);
}

TEST_F(Download, ResumeOfACompleteFileIsAnsweredBy416AndKeepsIt) {
  const std::string out = dir_ / "done.bin";
  write_file(out, BODY);
  std::vector<std::string> lines;
  // The capture sink collects log messages, so the test can see that the 416 was taken as a
  // finished download rather than an error.
  const int sink = logging::add_capture_sink([&](const logging::LogRecord& r) { lines.emplace_back(r.message); });
  auto answer = download({{"url", server_.url("/file")}, {"output_file", out}, {"resume", true}});
  logging::remove_capture_sink(sink);
  ASSERT_TRUE(answer.ok()) << answer.message();
  EXPECT_EQ(answer->message, "File downloaded successfully");
  EXPECT_EQ(read_file(out), BODY);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "File already downloaded"), lines.end());
}

TEST_F(Download, ResumeAnsweredWithTheWholeFileStartsOver) {
  // The raw server ignores the Range header and answers 200, which the /file route would not do.
  RawServer whole("HTTP/1.1 200 OK\r\nContent-Length: 11\r\nConnection: close\r\n\r\nwhole body!");
  const std::string out = dir_ / "restart.bin";
  write_file(out, "stale prefix");
  auto answer = download({{"url", whole.url("/x")}, {"output_file", out}, {"resume", true}});
  ASSERT_TRUE(answer.ok()) << answer.message();
  // "stale prefix" is 12 bytes, hence the range from 12. Because the answer was 200, the file is
  // rewritten from the start, not appended to.
  EXPECT_NE(whole.last_request().find("Range: bytes=12-"), std::string::npos);
  EXPECT_EQ(read_file(out), "whole body!");
}

TEST_F(Download, ResumeOffReplacesTheFileAndMeansOnlyJsonTrue) {
  // None of these four values is JSON true. So in each case the longer old file is replaced by
  // "small", and no Range header is sent.
  for (const Json& resume : {Json("true"), Json(1), Json(nullptr), Json(false)}) {
    const std::string out = dir_ / "replace.bin";
    write_file(out, "old content that is longer than the new one......");
    auto answer = download({{"url", server_.url("/small")}, {"output_file", out}, {"resume", resume}});
    ASSERT_TRUE(answer.ok()) << answer.message();
    EXPECT_EQ(read_file(out), "small") << resume.dump();
    EXPECT_EQ(server_.requests().back().count("Range"), 0u) << resume.dump();
  }
}

TEST_F(Download, ErrorStatusesNameCodeReasonAndUrl) {
  // 599 has no standard reason phrase, so the message shows a placeholder in its place.
  const std::pair<int, std::string> cases[] = {{404, "404 Not Found"},
                                               {500, "500 Internal Server Error"},
                                               {403, "403 Forbidden"},
                                               {599, "599 <unknown status code>"}};
  for (const auto& [code, status_text] : cases) {
    const std::string out = dir_ / "err.bin";
    // The output file is emptied before the request is made, so even a failed status leaves it
    // existing and empty.
    write_file(out, "previous");
    const std::string url = server_.url("/status/" + std::to_string(code));
    auto answer = download({{"url", url}, {"output_file", out}});
    ASSERT_FALSE(answer.ok());
    EXPECT_EQ(answer.message(), "Error downloading file: " + status_text + ". URL: " + url);
    EXPECT_EQ(read_file(out), "") << "the prepared file stays, empty";
  }
}

TEST_F(Download, A206WithoutResumeIsWrittenLikeA200) {
  const std::string out = dir_ / "p.bin";
  ASSERT_TRUE(download({{"url", server_.url("/always-206")}, {"output_file", out}}).ok());
  EXPECT_EQ(read_file(out), "partial answer");
}

TEST_F(Download, TenRedirectsAreFollowedElevenAreNot) {
  // Ten redirects are within the limit. An eleventh makes the download fail with a message about
  // redirects.
  ASSERT_TRUE(download({{"url", server_.url("/hops/9")}, {"output_file", dir_ / "ten.bin"}}).ok());
  EXPECT_EQ(read_file(dir_ / "ten.bin"), BODY);
  auto answer = download({{"url", server_.url("/hops/10")}, {"output_file", dir_ / "eleven.bin"}});
  ASSERT_FALSE(answer.ok());
  EXPECT_NE(answer.message().find("redirect"), std::string::npos) << answer.message();
}

TEST_F(Download, OnlyHttpAndHttpsAreFetchedAlsoAfterRedirects) {
  // The file and ftp URLs are refused directly, and the third only after the local server
  // redirects it to a file URL. Each time the output file is still emptied.
  for (const std::string& url : {std::string("file:///etc/hostname"), std::string("ftp://127.0.0.1/x"),
                                server_.url("/to-local-file")}) {
    const std::string out = dir_ / "scheme.bin";
    auto answer = download({{"url", url}, {"output_file", out}});
    ASSERT_FALSE(answer.ok()) << url;
    EXPECT_NE(answer.message().find("not supported"), std::string::npos) << answer.message();
    EXPECT_EQ(read_file(out), "") << url;
  }
}

TEST_F(Download, ExtraHeadersAreSentAndCheckedFirst) {
  const std::string out = dir_ / "h.bin";
  RawServer raw("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok");
  ASSERT_TRUE(download({{"url", raw.url("/h")},
                        {"output_file", out},
                        {"headers", {{"X-Token", "abc"}, {"X-Number", 5}, {"X-Latin", "caf\xc3\xa9"}}}})
                  .ok());
  const std::string sent = raw.last_request();
  EXPECT_NE(sent.find("\r\nX-Token: abc\r\n"), std::string::npos) << sent;
  // A non-string value is sent as an empty header value, with no space after the colon. UTF-8
  // bytes in a value pass through unchanged.
  EXPECT_NE(sent.find("\r\nX-Number:\r\n"), std::string::npos) << sent;
  EXPECT_NE(sent.find("\r\nX-Latin: caf\xc3\xa9\r\n"), std::string::npos) << sent;

  // Values with CR, LF or other control bytes are refused, as are names that are empty or contain
  // a space or colon, each with the exact message listed.
  const std::pair<Json, std::string> refused[] = {
      {{{"X-Bad", "line\r\nInjected: yes"}}, "failed to parse header value"},
      {{{"X-Bad", "nul\x01"}}, "failed to parse header value"},
      {{{"Bad Name", "v"}}, "invalid HTTP header name"},
      {{{"Bad:Name", "v"}}, "invalid HTTP header name"},
      {{{"", "v"}}, "invalid HTTP header name"},
  };
  // The request count is taken before the loop, so the final check proves that no refused header
  // set produced a request.
  const size_t requests_before = server_.requests().size();
  for (const auto& [headers, message] : refused) {
    write_file(out, "old");
    auto answer = download({{"url", server_.url("/small")}, {"output_file", out}, {"headers", headers}});
    ASSERT_FALSE(answer.ok()) << headers.dump();
    EXPECT_EQ(answer.message(), message);
    EXPECT_EQ(read_file(out), "") << "the file was prepared before the headers were checked";
  }
  EXPECT_EQ(server_.requests().size(), requests_before) << "nothing reached the server";
}

TEST_F(Download, ParameterChecksComeFirst) {
  // A non-string url is reported the same way as a missing one. A url given without output_file
  // gets the missing-parameter message rather than a download error.
  EXPECT_EQ(download(Json::object()).message(), "`url` is required");
  EXPECT_EQ(download({{"url", 5}, {"output_file", "x"}}).message(), "`url` is required");
  EXPECT_EQ(download({{"url", "http://127.0.0.1/"}}).message(), "Missing parameter: output_file");
  // When both keys are given, output_file wins and the output_path file is never created.
  auto both = download({{"url", server_.url("/small")}, {"output_file", dir_ / "one"}, {"output_path", dir_ / "two"}});
  ASSERT_TRUE(both.ok());
  EXPECT_EQ(both->content, Json(dir_ / "one"));
  EXPECT_FALSE(std::filesystem::exists(dir_ / "two"));
}

TEST_F(Download, FailuresOfTheOutputPath) {
  std::filesystem::create_directories(dir_ / "a-folder");
  auto folder = download({{"url", server_.url("/small")}, {"output_file", dir_ / "a-folder"}});
  ASSERT_FALSE(folder.ok());
  // OS errors are reported as their text followed by "(os error N)".
  EXPECT_EQ(folder.message(), "Is a directory (os error 21)");
  write_file(dir_ / "plain", "x");
  auto parent = download({{"url", server_.url("/small")}, {"output_file", dir_ / "plain/sub/f"}});
  ASSERT_FALSE(parent.ok());
  EXPECT_EQ(parent.message(), "Failed to create parent directory: Not a directory (os error 20)");
}

TEST_F(Download, ABodyShorterThanItsLengthFailsKeepingWhatCame) {
  // Content-Length claims 1000 bytes, but only nine are sent before the connection closes. The
  // download fails, yet those nine bytes stay in the file.
  RawServer liar("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\nonly this");
  const std::string out = dir_ / "short.bin";
  auto answer = download({{"url", liar.url("/x")}, {"output_file", out}});
  ASSERT_FALSE(answer.ok());
  EXPECT_FALSE(answer.message().empty());
  EXPECT_EQ(read_file(out), "only this");
}

TEST_F(Download, ProxyVariablesOfBothCasesAndNoProxy) {
  LocalServer proxy;
  proxy.routes().Get(".*", [](const httplib::Request& request, httplib::Response& response) {
    response.set_content("via proxy for " + request.path, "text/plain");
  });
  proxy.start();
  // The .invalid host cannot resolve, so a successful download proves the proxy was used. The
  // proxy's answer echoes the request path, which here is the full target URL.
  const std::string target = "http://files.example.invalid/pack.zip";
  for (const char* variable : {"HTTP_PROXY", "http_proxy", "ALL_PROXY"}) {
    // Each ScopedEnv ends with its loop iteration, so only one proxy variable is set at a time.
    ScopedEnv set(variable, proxy.url("").c_str());
    const std::string out = dir_ / "proxied.bin";
    auto answer = download({{"url", target}, {"output_file", out}});
    ASSERT_TRUE(answer.ok()) << variable << ": " << answer.message();
    EXPECT_EQ(read_file(out), "via proxy for " + target) << variable;
  }
  ScopedEnv set("HTTP_PROXY", proxy.url("").c_str());
  ScopedEnv bypass("NO_PROXY", "127.0.0.1");
  ASSERT_TRUE(download({{"url", server_.url("/small")}, {"output_file", dir_ / "direct.bin"}}).ok());
  EXPECT_EQ(read_file(dir_ / "direct.bin"), "small");
}

TEST_F(Download, RoutedThroughTheInvokeHarness) {
  trevanquil::test::TempAppData app_data;  // the harness loads settings: keep them off the real home
  const std::string out = dir_ / "invoked.bin";
  const Json params = {{"url", server_.url("/small")}, {"output_file", out}};
  // Runs the same download through the command entry point, with the JSON parameters passed as a
  // string. Exit code 0 and the written file show the command was reached.
  const auto result = run_invoke({"action_call", "http.download_file", params.dump()});
  ASSERT_EQ(result.exit_code, 0) << result.out << result.err;
  EXPECT_EQ(read_file(out), "small");
}

}  // namespace
