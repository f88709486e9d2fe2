// The self-update check and download against a release server on 127.0.0.1, with keys
// and signatures made by Debian's minisign at test time.
#include "shell/updater.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "http/local_server.h"
#include "lib/base64.h"
#include "minisign_tool.h"
#include "shell/update_manifest.h"
#include "support/test_support.h"

using namespace trevanquil;
using namespace trevanquil::test;

namespace {

TEST(UpdateManifest, ReadsVersionNotesDateAndPackagesAndRefusesBadShapes) {
  auto manifest = parse_update_manifest(R"({"version": "0.8.0", "notes": {"en": "x"}, "pub_date": "2026-01-02",
      "platforms": {"linux-x86_64": {"url": "https://r/p.tar.gz", "signature": "c2ln"}, "windows-x86_64": {"url": "u"}}})");
  ASSERT_TRUE(manifest.ok()) << manifest.message();
  EXPECT_EQ(manifest->version, "0.8.0");
  EXPECT_EQ(manifest->notes, Json({{"en", "x"}}));
  EXPECT_EQ(manifest->date, "2026-01-02");
  EXPECT_EQ(manifest->platforms.at("linux-x86_64").url, "https://r/p.tar.gz");
  EXPECT_EQ(manifest->platforms.at("windows-x86_64").signature, "");

  const std::pair<const char*, const char*> bad[] = {
      {"", "Invalid update manifest: "},
      {"[]", "Invalid update manifest: not a JSON object"},
      {"{}", "Invalid update manifest: missing `version`"},
      {R"({"version": 1})", "Invalid update manifest: `version` must be a string"},
      {R"({"version": "1.0.0", "notes": 5})", "Invalid update manifest: `notes` must be a string or an object"},
      {R"({"version": "1.0.0", "platforms": []})", "Invalid update manifest: `platforms` must be an object"},
      {R"({"version": "1.0.0", "platforms": {"linux-x86_64": {}}})",
       "Invalid update manifest: platform linux-x86_64: missing `url`"},
      {R"({"version": "1.0.0", "platforms": {"linux-x86_64": {"url": "u", "signature": 3}}})",
       "Invalid update manifest: platform linux-x86_64: `signature` must be a string"},
  };
  for (const auto& [text, error] : bad) {
    auto parsed = parse_update_manifest(text);
    ASSERT_FALSE(parsed.ok()) << text;
    EXPECT_EQ(parsed.message().substr(0, std::string(error).size()), error) << text;
  }
}

TEST(UpdaterSettings, NeedAPublicKeyAndReadTheEndpoints) {
  EXPECT_EQ(read_updater_settings(Json::object()).message(), "missing field `pubkey`");
  EXPECT_EQ(read_updater_settings(Json{{"pubkey", 5}}).message(), "invalid type: `pubkey` must be a string");
  EXPECT_EQ(read_updater_settings(Json{{"pubkey", "!!"}}).message().substr(0, 43),
            "Invalid minisign public key: not Base64: In");
  EXPECT_FALSE(read_updater_settings(Json{{"pubkey", base64_encode("untrusted comment: x\nRWQ=\n")}}).ok());
}

class Updater : public ::testing::Test {
 protected:
  void SetUp() override {
    keys_ = make_minisign_keys(dir_, "release");
    package_ = std::string("the new version's package \x01\x02", 28);
    write_file(dir_ / "package.tar.gz", package_);
    signature_ = base64_encode(minisign_sign(dir_, keys_, dir_ / "package.tar.gz", false));
    server_.routes().Get("/latest/app.json", [this](const httplib::Request&, httplib::Response& response) {
      response.set_content(manifest_, "application/json");
    });
    server_.routes().Get("/pkg/trevanquil-0.8.0.tar.gz", [this](const httplib::Request&, httplib::Response& response) {
      response.set_content(served_package_.empty() ? package_ : served_package_, "application/octet-stream");
    });
    server_.start();
    auto settings = read_updater_settings(Json{{"endpoints", {server_.url("/latest/app.json")}},
                                               {"pubkey", base64_encode(read_file(keys_.public_file))}});
    ASSERT_TRUE(settings.ok()) << settings.message();
    settings_ = *settings;
  }

  void offer(const std::string& version, const std::string& signature) {
    Json platform{{"url", server_.url("/pkg/trevanquil-0.8.0.tar.gz")}};
    if (!signature.empty()) platform["signature"] = signature;
    manifest_ = Json{{"version", version},
                     {"notes", "Notes"},
                     {"pub_date", "2026-01-02T03:04:05Z"},
                     {"platforms", {{update_platform_key(), platform}}}}
                    .dump();
  }

  AvailableUpdate checked() {
    auto update = check_for_update(settings_, "0.7.2");
    EXPECT_TRUE(update.ok()) << update.message();
    EXPECT_TRUE(update.ok() && update->has_value());
    return update.ok() && update->has_value() ? **update : AvailableUpdate{};
  }

  void expect_no_file_left() {
    EXPECT_FALSE(std::filesystem::exists(downloads_ / "trevanquil-0.8.0.tar.gz"));
    EXPECT_FALSE(std::filesystem::exists(downloads_ / "trevanquil-0.8.0.tar.gz.part"));
  }

  TempDir dir_;
  TempDir downloads_;
  MinisignKeyFiles keys_;
  std::string package_;
  std::string served_package_;
  std::string signature_;
  std::string manifest_;
  LocalServer server_;
  UpdaterSettings settings_;
};

TEST_F(Updater, ACheckAnswersOnlyANewerVersion) {
  for (const char* version : {"0.7.2", "0.7.1", "v0.7.2", "0.6.99"}) {
    offer(version, signature_);
    auto update = check_for_update(settings_, "0.7.2");
    ASSERT_TRUE(update.ok()) << update.message();
    EXPECT_FALSE(update->has_value()) << version;
  }
  offer("0.10.0", signature_);
  const AvailableUpdate update = checked();
  EXPECT_EQ(
      update_to_json(update),
      Json({{"version", "0.10.0"}, {"date", "2026-01-02T03:04:05Z"}, {"body", "Notes"}, {"currentVersion", "0.7.2"}}));
}

TEST_F(Updater, ACheckTriesTheNextEndpointAndReportsTheLastError) {
  offer("0.8.0", signature_);
  settings_.endpoints.insert(settings_.endpoints.begin(), server_.url("/missing.json"));
  EXPECT_TRUE(check_for_update(settings_, "0.7.2").ok());
  settings_.endpoints = {server_.url("/missing.json")};
  auto failed = check_for_update(settings_, "0.7.2");
  ASSERT_FALSE(failed.ok());
  EXPECT_EQ(failed.message(), "Error fetching " + server_.url("/missing.json") + ": 404 Not Found");
  settings_.endpoints.clear();
  EXPECT_EQ(check_for_update(settings_, "0.7.2").message(), "No update endpoint is configured");
}

TEST_F(Updater, ADownloadWithAGoodSignatureIsKept) {
  for (bool legacy : {false, true}) {
    offer("0.8.0", base64_encode(minisign_sign(dir_, keys_, dir_ / "package.tar.gz", legacy)));
    auto path = download_update(settings_, checked(), downloads_.path());
    ASSERT_TRUE(path.ok()) << path.message();
    EXPECT_EQ(*path, downloads_ / "trevanquil-0.8.0.tar.gz");
    EXPECT_EQ(read_file(*path), package_);
    EXPECT_FALSE(std::filesystem::exists(*path + ".part"));
  }
}

TEST_F(Updater, APackageThatDoesNotVerifyIsRemoved) {
  offer("0.8.0", signature_);
  served_package_ = package_;
  served_package_[5] ^= 0x20;
  auto flipped = download_update(settings_, checked(), downloads_.path());
  ASSERT_FALSE(flipped.ok());
  EXPECT_EQ(flipped.message(), "The signature does not match the file");
  expect_no_file_left();

  served_package_.clear();
  const MinisignKeyFiles other = make_minisign_keys(dir_, "other");
  offer("0.8.0", base64_encode(minisign_sign(dir_, other, dir_ / "package.tar.gz", false)));
  auto foreign = download_update(settings_, checked(), downloads_.path());
  ASSERT_FALSE(foreign.ok());
  EXPECT_EQ(foreign.message().substr(0, 44), "The signature was made with another key (key");
  expect_no_file_left();
}

TEST_F(Updater, APackageWithoutSignatureOrForAnotherPlatformIsNotDownloaded) {
  offer("0.8.0", "");
  EXPECT_EQ(download_update(settings_, checked(), downloads_.path()).message(),
            "The update package for " + update_platform_key() + " has no signature");
  manifest_ = R"({"version": "0.8.0", "platforms": {"plan9-mips": {"url": "u", "signature": "s"}}})";
  EXPECT_EQ(download_update(settings_, checked(), downloads_.path()).message(),
            "The update has no package for " + update_platform_key());
  offer("0.8.0", base64_encode("not a signature"));
  EXPECT_EQ(download_update(settings_, checked(), downloads_.path()).message().substr(0, 29),
            "Invalid minisign signature: e");
  EXPECT_EQ(server_.requests().size(), 3u) << "only the manifest was asked for";
  expect_no_file_left();
}

}  // namespace
