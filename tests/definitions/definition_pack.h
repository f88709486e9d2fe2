#pragma once
// A functions folder in a temporary application-data folder, filled by the test.

#include <filesystem>
#include <string>

#include "lib/app_status.h"
#include "lib/json.h"
#include "support/test_programs.h"
#include "support/test_support.h"

namespace trevanquil::test {

// The running version is stored as the set-up hook would, so the versioned folders
// (functions/v0.7, i18n/v0.7, templates/v0.7 for 0.7.2) are the ones read.
class DefinitionPack {
 public:
  explicit DefinitionPack(const std::string& version = "0.7.2") : tag_((store_app_version(version), app_version_tag())) {
    std::filesystem::create_directories(functions_dir());
  }
  std::string app_data_dir() const { return app_data_.app_data_dir(); }
  std::string data_home() const { return app_data_.data_home(); }
  std::string functions_dir() const { return app_data_dir() + "/functions/" + tag_; }
  std::string i18n_dir() const { return app_data_dir() + "/i18n/" + tag_; }
  std::string templates_dir() const { return app_data_dir() + "/templates/" + tag_; }

  // <functions>/<kind_folder>/<name>/config.json (the text as given) and worker.js.
  std::string add_text(const std::string& kind_folder, const std::string& name, const std::string& config_text,
                       bool with_worker = true) {
    const std::string folder = functions_dir() + "/" + kind_folder + "/" + name;
    std::filesystem::create_directories(folder);
    write_file(folder + "/config.json", config_text);
    if (with_worker) write_file(folder + "/worker.js", "export default {};\n");
    return folder;
  }
  std::string add(const std::string& kind_folder, const std::string& name, const Json& config,
                  bool with_worker = true) {
    return add_text(kind_folder, name, config.dump(), with_worker);
  }

 private:
  TempAppData app_data_;
  std::string tag_;
};

// A minimal accepted file-function config with the given extensions.
inline Json file_config(const Json& extensions) {
  return Json{{"type", "file"},
              {"profile", {{"title", "T"}}},
              {"matches", {{"extensions", extensions}, {"platforms", {"*"}}}}};
}

// A minimal accepted executable-tool config running `path` with "--version".
inline Json exe_config(const std::string& path) {
  return Json{{"type", "tool.exe"},
              {"profile", {{"title", "T"}}},
              {"matches", {{"platforms", {"linux"}}}},
              {"bin", {{"path", {{"linux", path}}}, {"version_arguments", {"--version"}}}}};
}

}  // namespace trevanquil::test
