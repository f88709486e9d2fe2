// Downloading one file (BENCH_DOWNLOAD_MIB, default 1024) from a cpp-httplib server on
// 127.0.0.1: our download beside `curl -o` on the same server and file.
// bench/download.sh prints the ratio.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <httplib.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "lib/download/download.h"

extern char** environ;

namespace {

struct ServedFile {
  std::string dir;
  std::string path;
  size_t size = 0;
  httplib::Server server;
  std::thread thread;
  int port = 0;
  int fd = -1;

  ServedFile() {
    const char* mib = std::getenv("BENCH_DOWNLOAD_MIB");
    size = (mib ? std::strtoull(mib, nullptr, 10) : 1024) << 20;
    dir = (std::filesystem::temp_directory_path() / ("trevanquil-download-bench-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(dir);
    path = dir + "/served.bin";
    {
      std::FILE* out = std::fopen(path.c_str(), "wb");
      std::string block(1 << 20, '\0');
      for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 2654435761u >> 13);
      for (size_t written = 0; written < size; written += block.size()) std::fwrite(block.data(), 1, block.size(), out);
      std::fclose(out);
    }
    fd = ::open(path.c_str(), O_RDONLY);
    server.Get("/served.bin", [this](const httplib::Request&, httplib::Response& response) {
      response.set_content_provider(size, "application/octet-stream",
                                    [this](size_t offset, size_t length, httplib::DataSink& sink) {
                                      std::vector<char> buffer(std::min<size_t>(length, 256 * 1024));
                                      const ssize_t got = ::pread(fd, buffer.data(), buffer.size(), offset);
                                      if (got <= 0) return false;
                                      sink.write(buffer.data(), static_cast<size_t>(got));
                                      return true;
                                    });
    });
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~ServedFile() {
    server.stop();
    thread.join();
    ::close(fd);
    std::filesystem::remove_all(dir);
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port) + "/served.bin"; }
};

ServedFile& served() {
  static ServedFile file;
  return file;
}

void run_curl(const std::string& url, const std::string& out) {
  std::vector<std::string> args = {"curl", "-s", "-f", "-o", out, url};
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, "curl", nullptr, nullptr, argv.data(), environ) != 0) throw std::runtime_error("no curl");
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("curl failed");
}

void BM_Download_Ours(benchmark::State& state) {
  auto& file = served();
  const std::string out = file.dir + "/ours.bin";
  for (auto _ : state) {
    auto status = trevanquil::download_file({file.url(), out, {}, false});
    if (!status) state.SkipWithError(status.message().c_str());
  }
  if (std::filesystem::file_size(out) != file.size) state.SkipWithError("size differs");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size));
}

void BM_Download_Curl(benchmark::State& state) {
  auto& file = served();
  const std::string out = file.dir + "/curl.bin";
  for (auto _ : state) run_curl(file.url(), out);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size));
}

}  // namespace

BENCHMARK(BM_Download_Ours)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Download_Curl)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
