// The installer download and the data-pack updates against a release server on 127.0.0.1.

#include <gtest/gtest.h>

#include <filesystem>
#include <future>

#include "commands/updater_cmd.h"
#include "http/local_server.h"
#include "lib/app_status.h"
#include "support/test_support.h"
#include "zip/zip_fixtures.h"

using namespace trevanquil;
using namespace trevanquil::test;

namespace {

// Serves release indexes, pack archives and the installer from a local HTTP server. The handlers
// run on server threads while test bodies change indexes_ and packs_, so both sides take mutex_.
// SetUp stores app version 0.7.2, and the updaters then ask for the "for-app-v0.7" indexes and
// install under the v0.7 folders.
class ReleaseServer : public ::testing::Test {
 protected:
  void SetUp() override {
    store_app_version("0.7.2");
    auto& routes = server_.routes();
    routes.Get("/res/(functions|i18n)/for-app-v0.7.json", [this](const httplib::Request& request, httplib::Response& response) {
      std::lock_guard lock(mutex_);
      // An unknown kind answers 404. IndexErrorsPassThrough relies on this for the i18n index it
      // never offers.
      const auto found = indexes_.find(request.matches[1]);
      if (found == indexes_.end()) {
        response.status = 404;
        return;
      }
      response.set_content(found->second, "application/json");
    });
    routes.Get("/packs/(.*)", [this](const httplib::Request& request, httplib::Response& response) {
      std::lock_guard lock(mutex_);
      // operator[] inserts an empty entry for a name never served, so such a request gets an empty
      // body instead of a 404.
      response.set_content(packs_[request.matches[1]], "application/zip");
    });
    routes.Get("/app/(.*)", [this](const httplib::Request& request, httplib::Response& response) {
      // Only the 0.8.0 installer exists. Any other version gets 404, which InstallerDownload
      // checks together with the URL built from the version.
      if (request.path != "/app/v0.8.0/Trevanquil_0.8.0_x64-setup.exe") {
        response.status = 404;
        return;
      }
      response.set_content("installer bytes", "application/octet-stream");
    });
    server_.start();
  }

  // Replaces the whole index for one kind. It is stored as text, so a test can also put unparsable
  // text into indexes_ directly.
  void offer(const std::string& kind, const Json& index) {
    std::lock_guard lock(mutex_);
    indexes_[kind] = index.dump();
  }

  // A pack archive served at /packs/<name>; `entries` as make_zip.py takes them.
  std::string serve_pack(const std::string& name, const Json& entries) {
    // The archive is built in the work folder, then read into memory so the handler can serve it.
    // Serving the same name again replaces the earlier archive, and the full URL is returned for
    // use in an offer.
    make_zip(work_ / name, Json{{"entries", entries}});
    std::lock_guard lock(mutex_);
    packs_[name] = read_file(work_ / name);
    return server_.url("/packs/" + name);
  }

  // The install folder for one kind, under the version folder that matches the 0.7 prefix of the
  // app version stored in SetUp.
  std::string target(const std::string& kind) const { return app_data_.app_data_dir() + "/" + kind + "/v0.7"; }
  std::string downloads() const { return app_data_.app_data_dir() + "/downloads"; }

  TempAppData app_data_;
  TempDir work_;
  LocalServer server_;
  ScopedEnv base_{"TREVANQUIL_RELEASE_BASE", nullptr};
  std::mutex mutex_;
  std::map<std::string, std::string> indexes_;
  std::map<std::string, std::string> packs_;

  // Points the updaters in this process at the local server. ThroughTheInvokeHarness passes the
  // same variable in the child's environment instead.
  void SetBase() { setenv("TREVANQUIL_RELEASE_BASE", server_.url("").c_str(), 1); }
};

// The two pack updaters behave the same and differ only in kind and message texts, so tests loop
// over PACKS and check both.
struct PackCase {
  const char* kind;
  CommandAnswer (*update)(const Json&);
  const char* updated_message;
  const char* missing_url_message;
};

const PackCase PACKS[] = {
    {"functions", update_functions, "Functions updated", "Invalid functions.json, missing url"},
    {"i18n", update_i18n, "I18N translations updated", "Invalid i18n.json, missing url"},
};

// Only files under the kind's own folder are installed, with that prefix removed:
// "<kind>/data/a.json" ends up at target/data/a.json, and README.txt outside the folder is
// dropped. The downloads folder keeps latest-<kind>.json but no archive and no "_new" folder. A
// second run then finds the installed version.txt equal to the offer and ignores it, still
// reporting "1.2.0".
TEST_F(ReleaseServer, InstallsThenIgnoresTheSameVersion) {
  SetBase();
  for (const PackCase& pack : PACKS) {
    const std::string kind = pack.kind;
    const std::string url = serve_pack(kind + "-1.zip", {{{"name", kind + "/version.txt"}, {"text", "1.2.0\n"}},
                                                         {{"name", kind + "/data/a.json"}, {"text", "{}"}},
                                                         {{"name", "README.txt"}, {"text", "discarded"}}});
    offer(kind, {{"version", "1.2.0"}, {"url", url}});
    auto first = pack.update(Json::object());
    ASSERT_TRUE(first.ok()) << first.message();
    EXPECT_EQ(first->status, "ok");
    EXPECT_EQ(first->message, pack.updated_message);
    EXPECT_EQ(first->content, Json("1.2.0"));
    EXPECT_TRUE(first->output_paths.empty());
    EXPECT_EQ(read_file(target(kind) + "/data/a.json"), "{}");
    EXPECT_TRUE(std::filesystem::exists(downloads() + "/latest-" + kind + ".json"));
    EXPECT_FALSE(std::filesystem::exists(downloads() + "/" + kind + ".zip"));
    EXPECT_FALSE(std::filesystem::exists(downloads() + "/" + kind + "_new"));

    auto second = pack.update(Json::object());
    ASSERT_TRUE(second.ok()) << second.message();
    EXPECT_EQ(second->status, "ignored");
    EXPECT_EQ(second->message, "It's already the latest version");
    EXPECT_EQ(second->content, Json("1.2.0"));
  }
}

// Installed "0.9" against offered " 0.10 ": after trimming, both are dotted numbers, and 10 > 9
// makes the offer newer. A byte comparison would have ruled the other way.
TEST_F(ReleaseServer, VersionsCompareAsNumbersWhenBothAreDotted) {
  SetBase();
  write_file(target("functions") + "/version.txt", "0.9");
  const std::string url = serve_pack("f.zip", {{{"name", "functions/version.txt"}, {"text", "0.10"}}});
  offer("functions", {{"version", " 0.10 "}, {"url", url}});
  auto answer = update_functions(Json::object());
  ASSERT_TRUE(answer.ok()) << answer.message();
  EXPECT_EQ(answer->status, "ok");
  EXPECT_EQ(answer->content, Json("0.10"));
}

// With nothing installed, the installed version reads as "0". An index without a text version, or
// one that is not an object, offers "0", which is not newer, so each answer is "ignored" with
// content "0".
TEST_F(ReleaseServer, OffersThatAreNotNewerAreIgnored) {
  SetBase();
  const std::pair<Json, const char*> cases[] = {
      {{{"url", "x"}}, "0"},                     // no version: "0", not after "0"
      {{{"version", 2}, {"url", "x"}}, "0"},     // not a text: "0"
      {Json::array(), "0"},                      // not an object
  };
  for (const auto& [index, content] : cases) {
    offer("functions", index);
    auto answer = update_functions(Json::object());
    ASSERT_TRUE(answer.ok()) << answer.message();
    EXPECT_EQ(answer->status, "ignored") << index.dump();
    EXPECT_EQ(answer->content, Json(content));
  }
  write_file(target("functions") + "/version.txt", "1.2.0\n");
  // This offer has no url, yet it is ignored rather than failing. The url is needed only once an
  // update is due, as the no_url case in BrokenOffersLeaveTheInstalledPack shows.
  offer("functions", {{"version", "1.2.0"}});
  auto same = update_functions(Json::object());
  ASSERT_TRUE(same.ok());
  EXPECT_EQ(same->content, Json("1.2.0"));
}

// Each failure here comes after a newer version has been offered: a missing url, an archive
// without the kind's folder, a download from an unrouted path, and bytes that are not a readable
// archive. After all of them, keep.txt and version.txt must still hold the installed contents.
TEST_F(ReleaseServer, BrokenOffersLeaveTheInstalledPack) {
  SetBase();
  for (const PackCase& pack : PACKS) {
    const std::string kind = pack.kind;
    write_file(target(kind) + "/version.txt", "1.0.0");
    write_file(target(kind) + "/keep.txt", "installed");

    offer(kind, {{"version", "2.0.0"}});
    auto no_url = pack.update(Json::object());
    ASSERT_FALSE(no_url.ok());
    EXPECT_EQ(no_url.message(), pack.missing_url_message);

    offer(kind, {{"version", "2.0.0"}, {"url", serve_pack("top-less.zip", {{{"name", "version.txt"}, {"text", "2.0.0"}}})}});
    auto top_less = pack.update(Json::object());
    ASSERT_FALSE(top_less.ok());
    EXPECT_EQ(top_less.message(), "Invalid " + kind + ".zip, missing the " + kind + " folder");

    offer(kind, {{"version", "2.0.0"}, {"url", server_.url("/packs-missing/x.zip")}});
    EXPECT_FALSE(pack.update(Json::object()).ok());

    {
      std::lock_guard lock(mutex_);
      packs_["corrupt.zip"] = "PK\x03\x04 not really an archive";
    }
    offer(kind, {{"version", "2.0.0"}, {"url", server_.url("/packs/corrupt.zip")}});
    auto corrupt = pack.update(Json::object());
    ASSERT_FALSE(corrupt.ok());
    EXPECT_EQ(corrupt.message().rfind("Failed to read zip archive ", 0), 0u) << corrupt.message();

    EXPECT_EQ(read_file(target(kind) + "/keep.txt"), "installed") << kind;
    EXPECT_EQ(read_file(target(kind) + "/version.txt"), "1.0.0") << kind;
  }
}

TEST_F(ReleaseServer, IndexErrorsPassThrough) {
  SetBase();
  auto missing = update_i18n(Json::object());
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.message(),
            "Error downloading file: 404 Not Found. URL: " + server_.url("/res/i18n/for-app-v0.7.json"));
  {
    std::lock_guard lock(mutex_);
    indexes_["i18n"] = "{not json";
  }
  auto unparsable = update_i18n(Json::object());
  ASSERT_FALSE(unparsable.ok());
  EXPECT_EQ(unparsable.message().rfind("Failed to parse the data json: ", 0), 0u) << unparsable.message();
}

// Two concurrent runs of the same pack: exactly one installs and the other is ignored, because it
// sees the version the first one installed. The 2,000,000-byte blob keeps the download long enough
// for the runs to overlap. Its full size afterwards shows that no partial copy was left behind.
TEST_F(ReleaseServer, ASecondRunOfTheSamePackWaitsForTheFirst) {
  SetBase();
  const std::string url = serve_pack("big.zip", {{{"name", "functions/version.txt"}, {"text", "3.0"}},
                                                 {{"name", "functions/blob.bin"}, {"text", std::string(2000000, 'x')}}});
  offer("functions", {{"version", "3.0"}, {"url", url}});
  auto first = std::async(std::launch::async, [] { return update_functions(Json::object()); });
  auto second = std::async(std::launch::async, [] { return update_functions(Json::object()); });
  auto a = first.get();
  auto b = second.get();
  ASSERT_TRUE(a.ok()) << a.message();
  ASSERT_TRUE(b.ok()) << b.message();
  std::multiset<std::string> statuses{a->status, b->status};
  EXPECT_EQ(statuses, (std::multiset<std::string>{"ignored", "ok"}));
  EXPECT_EQ(read_file(target("functions") + "/blob.bin").size(), 2000000u);
}

TEST_F(ReleaseServer, InstallerDownload) {
  SetBase();
  // A non-object argument is reported the same way as a missing version, and null counts as a
  // non-string.
  EXPECT_EQ(download_app_windows_installer(Json::object()).message(), "`version` is required");
  EXPECT_EQ(download_app_windows_installer(Json::array()).message(), "`version` is required");
  EXPECT_EQ(download_app_windows_installer({{"version", nullptr}}).message(), "`version` must be a string");
  EXPECT_EQ(download_app_windows_installer({{"version", 1}}).message(), "`version` must be a string");

  auto answer = download_app_windows_installer({{"version", "0.8.0"}});
  ASSERT_TRUE(answer.ok()) << answer.message();
  const std::string local = downloads() + "/trevanquil-installer.exe";
  EXPECT_EQ(answer->status, "ok");
  EXPECT_EQ(answer->message, "Installer downloaded");
  EXPECT_TRUE(answer->output_paths.empty());
  EXPECT_EQ(answer->content, Json(local));
  EXPECT_EQ(read_file(local), "installer bytes");

  auto missing = download_app_windows_installer({{"version", "9.9.9"}});
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.message(), "Error downloading file: 404 Not Found. URL: " +
                                   server_.url("/app/v9.9.9/Trevanquil_9.9.9_x64-setup.exe"));
}

// Runs the updater as a separate process through the invoke harness. Success exits with 0, and the
// second run's output carries the "already the latest" message. An archive whose version file sits
// under another folder exits with 1 and leaves the installed "1.0".
TEST_F(ReleaseServer, ThroughTheInvokeHarness) {
  const std::vector<std::string> env = {"TREVANQUIL_RELEASE_BASE=" + server_.url("")};
  offer("functions", {{"version", "1.0"}, {"url", serve_pack("p.zip", {{{"name", "functions/version.txt"}, {"text", "1.0"}}})}});
  auto first = run_invoke({"action_call", "updater.update_functions", "{}"}, env);
  ASSERT_EQ(first.exit_code, 0) << first.out << first.err;
  EXPECT_NE(first.out.find("\"status\":\"ok\""), std::string::npos) << first.out;
  auto second = run_invoke({"action_call", "updater.update_functions", "{}"}, env);
  EXPECT_NE(second.out.find("It's already the latest version"), std::string::npos) << second.out;

  offer("functions", {{"version", "2.0"}, {"url", serve_pack("bad.zip", {{{"name", "other/version.txt"}, {"text", "2.0"}}})}});
  auto broken = run_invoke({"action_call", "updater.update_functions", "{}"}, env);
  EXPECT_EQ(broken.exit_code, 1) << broken.out;
  EXPECT_EQ(read_file(target("functions") + "/version.txt"), "1.0");
}

}  // namespace
