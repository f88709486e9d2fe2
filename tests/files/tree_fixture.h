#pragma once
// A small tree for the walking commands: nested folders, a link cycle, a link to a folder
// outside the tree, a link to a file, and a name that is not UTF-8.

#include <filesystem>
#include <string>

#include "support/test_support.h"

namespace trevanquil::test {

struct TreeFixture {
  TempDir temp;
  std::string root = temp / "tree";
  std::string outside = temp / "outside";

  TreeFixture() {
    namespace fs = std::filesystem;
    fs::create_directories(root + "/sub/deeper");
    fs::create_directories(outside);
    write_file(root + "/a.txt", std::string(10, 'a'));
    write_file(root + "/b.TXT", std::string(5, 'b'));
    write_file(root + "/sub/README", std::string(7, 'r'));
    write_file(root + "/sub/deeper/c.tmp", "ccc");
    write_file(root + "/name\xff.tmp", "ff");
    write_file(outside + "/keep.tmp", "keep");
    fs::create_directory_symlink(root, root + "/sub/deeper/cycle");   // back to the top
    fs::create_directory_symlink(outside, root + "/to_outside");      // out of the tree
    fs::create_symlink(outside + "/keep.tmp", root + "/file_link.tmp"); // a link to a file
  }
};

// `levels` + 1 folders below `root` ("<root>/l0" to "<root>/l<levels>"), each but the
// last holding two links ("a" and "b") to the next, the last holding "leaf.txt": the shape
// of package-manager trees, where a walk that follows every link meets the leaf 2^levels
// times. Answers the first folder.
inline std::string make_link_ladder(const std::string& root, int levels) {
  namespace fs = std::filesystem;
  for (int i = 0; i <= levels; ++i) fs::create_directories(root + "/l" + std::to_string(i));
  for (int i = 0; i < levels; ++i) {
    const std::string next = root + "/l" + std::to_string(i + 1);
    fs::create_directory_symlink(next, root + "/l" + std::to_string(i) + "/a");
    fs::create_directory_symlink(next, root + "/l" + std::to_string(i) + "/b");
  }
  write_file(root + "/l" + std::to_string(levels) + "/leaf.txt", "leaf");
  return root + "/l0";
}

}  // namespace trevanquil::test
