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

}  // namespace trevanquil::test
