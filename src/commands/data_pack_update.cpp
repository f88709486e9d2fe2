#include "commands/data_pack_update.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "commands/download_call.h"
#include "commands/zip_cmd.h"
#include "lib/app_dirs.h"
#include "lib/app_status.h"
#include "lib/create_dirs.h"
#include "lib/dir_replace.h"
#include "lib/file_io.h"
#include "lib/os_error.h"
#include "lib/pack_version.h"
#include "lib/release_server.h"
#include "lib/utf8.h"
#include "log/log.h"

namespace trevanquil {
namespace {

constexpr std::string_view LOG_TARGET = "kestrix::commands::updater_cmd";

std::mutex FUNCTIONS_RUNNING;
std::mutex I18N_RUNNING;

bool path_exists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

bool is_dir(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string parent_of(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos || slash == 0 ? std::string() : path.substr(0, slash);
}

// The installed version: the trimmed version file, or "0" when there is none.
Result<std::string> installed_version(const std::string& version_file) {
  if (!path_exists(version_file)) return std::string("0");
  auto text = read_file_bytes(version_file);
  if (!text) return text;
  return trim_unicode_space(*text);
}

// Empties the unpack folder and creates it afresh.
Status prepare_unpack_dir(const DataPack& pack, const std::string& unpack_dir) {
  if (path_exists(unpack_dir)) {
    if (auto removed = remove_dir_all(unpack_dir); !removed) {
      if (pack.unpack_failures_end) return removed;
      log_error(LOG_TARGET, "Failed to remove the existing unzipped directory: {}", removed.message());
    }
  }
  if (auto made = create_dir_all(unpack_dir); !made) {
    if (pack.unpack_failures_end) return made;
    log_error(LOG_TARGET, "Failed to create the unzipped directory: {}", made.message());
  }
  return {};
}

Status unpack(const DataPack& pack, const std::string& archive, const std::string& unpack_dir) {
  auto answer = zip_unzip_file(Json{{"input_file", archive}, {"output_dir", unpack_dir}});
  if (!answer || answer->status != "ok") {
    const std::string message = answer ? answer->message : answer.message();
    log_error(LOG_TARGET, "Failed to unzip the {}: {}", pack.archive_name, message);
    return make_error(message);
  }
  // A pack without its top folder would install nothing: the installed one stays.
  const std::string top = unpack_dir + "/" + pack.kind;
  if (!is_dir(top)) {
    const std::string message = std::string("Invalid ") + pack.archive_name + ", missing the " + pack.kind + " folder";
    log_error(LOG_TARGET, "Failed to unzip the {}: {}", pack.archive_name, message);
    return make_error(message);
  }
  return {};
}

// Exchanges the unpacked top folder with the installed pack; the old pack ends up in the
// unpack folder and goes with it.
Status put_in_place(const DataPack& pack, const std::string& unpack_dir, const std::string& target) {
  const std::string parent = parent_of(target);
  if (parent.empty()) return make_error("Failed to get the parent dir of the target dir");
  if (auto made = create_dir_all(parent); !made) {
    log_error(LOG_TARGET, "Failed to create the {} directory: {}", pack.kind, made.message());
    return made;
  }
  const std::string source = unpack_dir + "/" + pack.kind;
  if (auto moved = put_dir_in_place(source, target); !moved) {
    const std::string message = fmt::format("Failed to rename dir: from {} to {}. Error: {}", source, target,
                                            moved.message());
    log_error(LOG_TARGET, "{}", message);
    return make_error(message);
  }
  return {};
}

CommandAnswer run_update(const DataPack& pack) {
  auto target = pack.target_dir();
  if (!target) return std::move(target).error();
  const std::string tag = app_version_tag();
  auto downloads = get_downloads_dir();
  if (!downloads) return std::move(downloads).error();

  const std::string kind = pack.kind;
  const std::string index_url = release_base_address() + "/res/" + kind + "/for-app-" + tag + ".json";
  log_info(LOG_TARGET, "check {} from: {}", kind, index_url);
  const std::string index_path = *downloads + "/latest-" + kind + ".json";
  if (!is_valid_utf8(index_path)) return make_error("Failed to get the latest data file path");
  if (auto fetched = download_to(index_url, index_path); !fetched) return std::move(fetched).error();

  auto index_text = read_file_utf8(index_path);
  if (!index_text) {
    return make_error(fmt::format("Failed to read the latest data file: {}, Error:{}", index_path,
                                  index_text.message()));
  }
  auto index = parse_json_text(*index_text);
  if (!index) return make_error("Failed to parse the data json: " + index.message());

  const Json* offered_value = index->is_object() && index->contains("version") ? &(*index)["version"] : nullptr;
  const std::string offered =
      offered_value && offered_value->is_string() ? trim_unicode_space(offered_value->get<std::string>()) : "0";
  if (pack.logs_remote_version) log_info(LOG_TARGET, "found remote version: {}", offered);

  const std::string version_file = *target + "/version.txt";
  auto installed = installed_version(version_file);
  if (!installed) return std::move(installed).error();
  if (!is_newer_pack_version(offered, *installed)) {
    log_info(LOG_TARGET, "It's already the latest version: {}", *installed);
    CommandResult result = ok_result();
    result.status = "ignored";
    result.message = "It's already the latest version";
    result.content = *installed;
    return result;
  }
  log_info(LOG_TARGET, "Update the {} to version: {}", kind, offered);

  const Json* archive_url = index->is_object() && index->contains("url") ? &(*index)["url"] : nullptr;
  if (!archive_url || !archive_url->is_string()) {
    return make_error(std::string("Invalid ") + pack.index_name + ", missing url");
  }
  const std::string archive = *downloads + "/" + pack.archive_name;
  if (!is_valid_utf8(archive)) return make_error("Failed to get the destination file path");
  if (auto fetched = download_to(archive_url->get<std::string>(), archive); !fetched) return std::move(fetched).error();

  const std::string unpack_dir = *downloads + "/" + pack.unpack_name;
  if (auto prepared = prepare_unpack_dir(pack, unpack_dir); !prepared) return std::move(prepared).error();
  if (!is_valid_utf8(unpack_dir)) return make_error("Failed to get the unzipped directory path");
  if (auto unpacked = unpack(pack, archive, unpack_dir); !unpacked) return std::move(unpacked).error();
  if (auto placed = put_in_place(pack, unpack_dir, *target); !placed) return std::move(placed).error();

  if (::unlink(archive.c_str()) != 0) return os_error(errno);
  if (auto removed = remove_dir_all(unpack_dir); !removed) return std::move(removed).error();

  std::string now_installed = "0";
  if (auto text = read_file_bytes(version_file); text) {
    now_installed = trim_unicode_space(*text);
  } else {
    log_error(LOG_TARGET, "Failed to read the version file: {}", version_file);
  }
  CommandResult result = ok_result();
  result.message = pack.updated_message;
  result.content = now_installed;
  return result;
}

}  // namespace

const DataPack FUNCTIONS_PACK = {"functions",        get_versioned_functions_dir, "functions.zip",
                                 "functions_new",    true,
                                 true,               "Functions updated",
                                 "functions.json",   &FUNCTIONS_RUNNING};
const DataPack I18N_PACK = {"i18n",      get_versioned_i18n_dir,      "i18n.zip", "i18n_new", false, false,
                            "I18N translations updated", "i18n.json", &I18N_RUNNING};

CommandAnswer update_data_pack(const DataPack& pack) {
  // A second run of the same pack waits here, then finds the first one's result installed.
  std::lock_guard running(*pack.running);
  return run_update(pack);
}

}  // namespace trevanquil
