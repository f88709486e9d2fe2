#pragma once
// The data-pack update flow shared by "updater.update_functions" and "updater.update_i18n".
// The installed pack stays in place until the new one is complete and checked; then the
// two folders are exchanged in one step. Two runs for the same pack never overlap: the
// second waits for the first.

#include <mutex>
#include <string>

#include "commands/command_result.h"

namespace trevanquil {

struct DataPack {
  const char* kind;            // "functions" or "i18n": the index path and the archive's top folder
  Result<std::string> (*target_dir)();
  const char* archive_name;    // in the downloads folder
  const char* unpack_name;     // in the downloads folder
  bool logs_remote_version;
  bool unpack_failures_end;    // clearing the unpack folder: end the command, or log and go on
  const char* updated_message;
  const char* index_name;      // for "Invalid <index_name>, missing url"
  std::mutex* running;
};

extern const DataPack FUNCTIONS_PACK;
extern const DataPack I18N_PACK;

CommandAnswer update_data_pack(const DataPack& pack);

}  // namespace trevanquil
