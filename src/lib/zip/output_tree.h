#pragma once
// Writing below an output folder without ever following a link that stands in it: every
// folder is created and entered relative to its parent with O_NOFOLLOW, and files are
// created the same way. A regular file with other hard links is replaced, not written
// through, so no file outside the folder changes.

#include <span>
#include <string>
#include <vector>

#include "lib/result.h"

namespace trevanquil::zip {

class OutputTree {
 public:
  // The folder must exist. The error is the OS error text.
  static Result<OutputTree> open(const std::string& root);
  ~OutputTree();
  OutputTree(OutputTree&& other) noexcept;
  OutputTree& operator=(OutputTree&&) = delete;
  OutputTree(const OutputTree&) = delete;

  // The folder of these components below the root, created where missing; the descriptor
  // stays owned by the tree and is valid until the next call.
  Result<int> enter_dirs(std::span<const std::string> components);

  // Creates (or truncates) the file `name` in the folder `dir_fd`; the caller owns the answer.
  Result<int> create_file(int dir_fd, const std::string& name);

 private:
  OutputTree(int root_fd) : root_fd_(root_fd) {}
  void forget_cached_dir();

  int root_fd_ = -1;
  std::vector<std::string> cached_components_;
  int cached_fd_ = -1;
};

}  // namespace trevanquil::zip
