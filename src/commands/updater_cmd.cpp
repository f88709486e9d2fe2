/*
 * Downloads the app installer for a requested version into the downloads folder, and runs the two
 * data-pack updates through update_data_pack with their pack constants.
 */
#include "commands/updater_cmd.h"

#include "commands/data_pack_update.h"
#include "commands/download_call.h"
#include "commands/params.h"
#include "lib/app_dirs.h"
#include "lib/release_server.h"
#include "lib/utf8.h"
#include "log/log.h"

namespace trevanquil {
namespace {

constexpr std::string_view LOG_TARGET = "kestrix::commands::updater_cmd";

}  // namespace

CommandAnswer download_app_windows_installer(const Json& params) {
  const Json* version = find_member(params, "version");
  if (!version) return make_error("`version` is required");
  if (!version->is_string()) return make_error("`version` must be a string");
  const std::string& text = version->get_ref<const std::string&>();
  // The version text goes into the address unchanged. For example, "1.2.0" gives
  // <base>/app/v1.2.0/Trevanquil_1.2.0_x64-setup.exe.
  const std::string url = release_base_address() + "/app/v" + text + "/Trevanquil_" + text + "_x64-setup.exe";
  auto downloads = get_downloads_dir();
  if (!downloads) return std::move(downloads).error();
  log_info(LOG_TARGET, "download windows installer from: {}", url);
  // The local file name does not depend on the version.
  const std::string local_path = *downloads + "/trevanquil-installer.exe";
  // A downloads path that is not valid UTF-8 is refused before anything is downloaded.
  if (!is_valid_utf8(local_path)) return make_error("Failed to get the installer file path");
  // A download error passes through, and the ok result is never built.
  if (auto status = download_to(url, local_path); !status) return std::move(status).error();
  CommandResult result = ok_result();
  result.message = "Installer downloaded";
  result.content = local_path;
  return result;
}

CommandAnswer update_functions(const Json&) { return update_data_pack(FUNCTIONS_PACK); }
CommandAnswer update_i18n(const Json&) { return update_data_pack(I18N_PACK); }

}  // namespace trevanquil
