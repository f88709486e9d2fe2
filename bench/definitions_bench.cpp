// Loading file-function definitions and matching a selection against them.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unordered_set>

#include "functions/file/file_function_registry.h"
#include "functions/file/supported_functions.h"
#include "lib/app_status.h"

using namespace trevanquil;

namespace {

// A temporary application-data folder with `count` definitions, each accepting a few
// extensions; removed at exit.
class DefinitionFolder {
 public:
  explicit DefinitionFolder(int count) {
    std::string pattern = (std::filesystem::temp_directory_path() / "trevanquil-bench-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    setenv("XDG_DATA_HOME", root_.c_str(), 1);
    store_app_version("0.7.2");
    const std::string files = root_ + "/Trevanquil/functions/v0.7/files";
    for (int i = 0; i < count; ++i) {
      const std::string folder = files + "/f" + std::to_string(i);
      std::filesystem::create_directories(folder);
      std::ofstream(folder + "/worker.js") << "export default {};\n";
      std::ofstream(folder + "/config.json")
          << R"({"type":"file","profile":{"title":{"en":"Function","de":"Funktion"},"version":"1.0"},)"
          << R"("matches":{"extensions":["e)" << i % 50 << R"(","E)" << (i + 1) % 50 << R"(",")"
          << (i % 7 == 0 ? "*" : "/file") << R"("],"platforms":["*"],"app":{"min":"0.1","max":"9.0"}},)"
          << R"("variables":[{"name":"quality","type":"number","default":80}]})";
    }
  }
  ~DefinitionFolder() { std::filesystem::remove_all(root_); }

 private:
  std::string root_;
};

void BM_LoadFileFunctions(benchmark::State& state) {
  DefinitionFolder folder(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    if (!load_file_functions().ok()) state.SkipWithError("load failed");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadFileFunctions)->Arg(200)->Unit(benchmark::kMillisecond);

// The largest token set a selection can give: 100 extensions and three pseudo tokens.
void BM_GetSupportedFunctions(benchmark::State& state) {
  DefinitionFolder folder(static_cast<int>(state.range(0)));
  if (!load_file_functions().ok()) state.SkipWithError("load failed");
  std::unordered_set<std::string> tokens{"/file", "/files", "/paths"};
  for (int i = 0; i < 100; ++i) tokens.insert("e" + std::to_string(i));
  for (auto _ : state) benchmark::DoNotOptimize(get_supported_functions(tokens));
}
BENCHMARK(BM_GetSupportedFunctions)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
