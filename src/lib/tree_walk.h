#pragma once
// One depth-first walk over a folder tree, shared by counting, clearing and the
// extension scan. The walk keeps its own stack (deep trees cannot exhaust the call
// stack) and enters each real folder (device and inode) at most once, so link cycles
// end it and links to one folder from many places do not multiply the work.

#include <sys/stat.h>

#include <string>
#include <string_view>

#include "lib/result.h"

namespace trevanquil {

struct WalkItem {
  std::string path;       // the folder's text joined with the entry name
  std::string_view name;  // the entry name, as bytes
  bool is_link = false;   // the entry itself is a symbolic link
  int stat_error = 0;     // 0 when `info` holds the metadata with links followed
  struct stat info {};
};

enum class WalkStep {
  Next,   // go on with the next entry
  Enter,  // list this folder entry next (ignored for anything but a folder)
  Stop,   // end the whole walk successfully
};

class TreeWalkVisitor {
 public:
  virtual ~TreeWalkVisitor() = default;
  // Every entry of every listed folder, in listing order. An error ends the walk with it.
  virtual Result<WalkStep> on_entry(const WalkItem& item) = 0;
  // A folder whose listing could not be opened or read on; an error ends the walk,
  // success skips the rest of that folder.
  virtual Status on_listing_error(const std::string& folder, int error_number) = 0;
};

// Lists `root` (a folder whose followed metadata is `root_info`) and every folder the
// visitor enters below it. A folder listed once in this walk (through any path) is not
// entered again. Answers the first error of the visitor.
Status walk_tree(const std::string& root, const struct stat& root_info, TreeWalkVisitor& visitor);

}  // namespace trevanquil
