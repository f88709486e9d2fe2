#pragma once
// The self-update check: asks the release server's manifest whether a newer version
// exists and, on request, downloads that version's package for this platform and keeps
// it only when its minisign signature verifies against the configured key. Nothing is
// ever installed: on Linux a new version is installed with the package manager.

#include <optional>
#include <string>
#include <vector>

#include "lib/json.h"
#include "lib/minisign.h"
#include "lib/result.h"
#include "shell/update_manifest.h"

namespace trevanquil {

struct UpdaterSettings {
  std::vector<std::string> endpoints;
  MinisignPublicKey public_key;
};

// From the plug-in configuration entry: "endpoints" (a list of addresses, absent means
// none) and "pubkey" (required: Base64 of a minisign public-key file). Other keys are
// ignored. Fails with "missing field `pubkey`" or the key's own error.
Result<UpdaterSettings> read_updater_settings(const Json& entry);

struct AvailableUpdate {
  std::string current_version;
  UpdateManifest manifest;
};

// Asks each endpoint in turn until one answers with a manifest; answers the update when
// the manifest's version is newer than `current_version`, else nullopt. Fails with the
// last endpoint's error, or "No update endpoint is configured".
Result<std::optional<AvailableUpdate>> check_for_update(const UpdaterSettings& settings,
                                                        const std::string& current_version);

// What the page receives for an update: {version, date, body, currentVersion}.
Json update_to_json(const AvailableUpdate& update);

// Downloads this platform's package into `folder` and verifies it; answers the path of
// the verified file. Until the signature holds the file has a ".part" name, and a file
// that fails is removed. Errors: "The update has no package for <platform>", "The
// update package for <platform> has no signature", and the download's or the
// signature's own error.
Result<std::string> download_update(const UpdaterSettings& settings, const AvailableUpdate& update,
                                    const std::string& folder);

}  // namespace trevanquil
