#include "shell/updater.h"

#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "lib/base64.h"
#include "lib/download/download.h"
#include "lib/download/fetch.h"
#include "lib/file_io.h"
#include "lib/os_error.h"
#include "lib/version.h"
#include "log/log.h"

namespace trevanquil {
namespace {

constexpr std::string_view LOG_TARGET = "kestrix::shell::updater";
constexpr size_t MAX_MANIFEST_BYTES = 1024 * 1024;
constexpr const char* FALLBACK_PACKAGE_NAME = "trevanquil-update";

// The last segment of the URL's path, when it is a plain file name.
std::string package_file_name(const std::string& url) {
  std::string path = url.substr(0, url.find_first_of("?#"));
  const size_t scheme = path.find("://");
  if (scheme != std::string::npos) {
    const size_t path_start = path.find('/', scheme + 3);
    path = path_start == std::string::npos ? std::string() : path.substr(path_start);
  }
  std::string name = path.substr(path.rfind('/') + 1);
  const bool plain = !name.empty() && name != "." && name != ".." && name.find_first_of("%\\") == std::string::npos;
  return plain ? name : FALLBACK_PACKAGE_NAME;
}

Result<MinisignSignature> package_signature(const UpdatePackage& package) {
  auto text = base64_decode(package.signature);
  if (!text) return make_error("Invalid minisign signature: not Base64: " + text.message());
  return parse_minisign_signature(*text);
}

}  // namespace

Result<UpdaterSettings> read_updater_settings(const Json& entry) {
  if (!entry.is_object()) return make_error("invalid type: the updater configuration must be an object");
  UpdaterSettings settings;
  if (const auto endpoints = entry.find("endpoints"); endpoints != entry.end() && !endpoints->is_null()) {
    if (!endpoints->is_array()) return make_error("invalid type: `endpoints` must be a list of addresses");
    for (const Json& endpoint : *endpoints) {
      if (!endpoint.is_string()) return make_error("invalid type: `endpoints` must be a list of addresses");
      settings.endpoints.push_back(endpoint.get<std::string>());
    }
  }
  const auto pubkey = entry.find("pubkey");
  if (pubkey == entry.end() || pubkey->is_null()) return make_error("missing field `pubkey`");
  if (!pubkey->is_string()) return make_error("invalid type: `pubkey` must be a string");
  auto key_file = base64_decode(pubkey->get<std::string>());
  if (!key_file) return make_error("Invalid minisign public key: not Base64: " + key_file.message());
  auto key = parse_minisign_public_key(*key_file);
  if (!key) return std::move(key).error();
  settings.public_key = *key;
  return settings;
}

Result<std::optional<AvailableUpdate>> check_for_update(const UpdaterSettings& settings,
                                                        const std::string& current_version) {
  if (settings.endpoints.empty()) return make_error("No update endpoint is configured");
  Error last_error{""};
  for (const std::string& endpoint : settings.endpoints) {
    log_debug(LOG_TARGET, "Checking for updates at {}", endpoint);
    auto body = fetch_bytes(endpoint, MAX_MANIFEST_BYTES);
    if (!body) {
      last_error = std::move(body).error();
      log_warn(LOG_TARGET, "Update check failed at {}: {}", endpoint, last_error.message);
      continue;
    }
    auto manifest = parse_update_manifest(*body);
    if (!manifest) {
      last_error = std::move(manifest).error();
      log_warn(LOG_TARGET, "Update check failed at {}: {}", endpoint, last_error.message);
      continue;
    }
    auto newer = compare_version(manifest->version, ">", current_version);
    if (!newer)
      return make_error(fmt::format("Invalid update manifest: version {}: {}", manifest->version, newer.message()));
    if (!*newer) return std::optional<AvailableUpdate>();
    return std::optional<AvailableUpdate>(AvailableUpdate{current_version, std::move(*manifest)});
  }
  return last_error;
}

Json update_to_json(const AvailableUpdate& update) {
  return Json{{"version", update.manifest.version},
              {"date", update.manifest.date.empty() ? Json() : Json(update.manifest.date)},
              {"body", update.manifest.notes},
              {"currentVersion", update.current_version}};
}

Result<std::string> download_update(const UpdaterSettings& settings, const AvailableUpdate& update,
                                    const std::string& folder) {
  const std::string platform = update_platform_key();
  const auto found = update.manifest.platforms.find(platform);
  if (found == update.manifest.platforms.end()) {
    return make_error(fmt::format("The update has no package for {}", platform));
  }
  const UpdatePackage& package = found->second;
  if (package.signature.empty()) {
    return make_error(fmt::format("The update package for {} has no signature", platform));
  }
  auto signature = package_signature(package);
  if (!signature) return std::move(signature).error();

  const std::string final_path = folder + "/" + package_file_name(package.url);
  const std::string part_path = final_path + ".part";
  const auto discard = [&part_path](Error error) {
    ::unlink(part_path.c_str());
    return error;
  };
  if (auto downloaded = download_file(DownloadRequest{package.url, part_path, {}, false}); !downloaded) {
    return discard(std::move(downloaded).error());
  }
  auto bytes = read_file_bytes(part_path);
  if (!bytes) return discard(std::move(bytes).error());
  if (auto verified = verify_minisign(settings.public_key, *signature, *bytes); !verified) {
    log_error(LOG_TARGET, "Refused the update package {}: {}", package.url, verified.message());
    return discard(std::move(verified).error());
  }
  if (std::rename(part_path.c_str(), final_path.c_str()) != 0) return discard(os_error(errno));
  log_info(LOG_TARGET, "Downloaded and verified the update package {}", final_path);
  return final_path;
}

}  // namespace trevanquil
