#include "zip/zip_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "support/test_support.h"

namespace trevanquil::test {

std::string sample_bytes(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes;
  bytes.reserve(size);
  const char* words[] = {"archive ", "entry ", "deflate ", "window ", "match ", "literal ", "\n", "0123456789"};
  while (bytes.size() < size) {
    const unsigned pick = random() % 16;
    if (pick < 8) {
      bytes += words[pick];
    } else if (pick < 12) {
      bytes += static_cast<char>(random() & 0xFF);
    } else if (bytes.size() > 50000) {
      // A run copied from far back.
      const size_t from = bytes.size() - 33000 - random() % 16000;
      bytes += bytes.substr(from, 20 + random() % 300);
    }
  }
  bytes.resize(size);
  return bytes;
}

void run_in(const std::string& dir, const std::string& command_line) {
  const auto output = run_process({"sh", "-c", "cd '" + dir + "' && " + command_line});
  ASSERT_EQ(output.exit_code, 0) << command_line << "\n" << output.out << output.err;
}

void make_zip(const std::string& zip_path, const Json& spec) {
  TempDir work;
  write_file(work / "spec.json", spec.dump());
  run_in(work.path(), "/usr/bin/python3 '" TREVANQUIL_TEST_DATA_DIR "/zip/make_zip.py' '" + zip_path +
                          "' < spec.json");
}

std::vector<std::string> list_tree(const std::string& dir) {
  std::vector<std::string> paths;
  std::error_code ignored;
  for (auto it = std::filesystem::recursive_directory_iterator(dir, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    paths.push_back(std::filesystem::relative(it->path(), dir).string());
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

}  // namespace trevanquil::test
