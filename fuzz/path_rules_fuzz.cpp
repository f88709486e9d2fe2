// Path texts from the interface: taking them apart never fails, and the pieces agree.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "lib/paths.h"

using namespace trevanquil;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path(reinterpret_cast<const char*>(data), size);
  const SplitPath split = split_path(path);
  const auto parent = parent_path(path);
  const auto name = file_name_of(path);
  // The parent is the text up to a component, so a prefix of the path.
  if (parent && path.compare(0, parent->size(), *parent) != 0 && *parent != "/") std::abort();
  if (name && (name->empty() || name->find('/') != std::string::npos)) std::abort();
  if (!name && (!split.stem.empty() || !split.ext.empty())) std::abort();
  if (name && split.stem + (split.ext.empty() && name->back() != '.' ? "" : ".") + split.ext != *name) std::abort();
  // The extension is replaced on the file name alone.
  const auto replaced = with_extension(path, "png");
  if (replaced.has_value() != name.has_value()) std::abort();
  if (replaced && (split_path(*replaced).stem != split.stem || split_path(*replaced).ext != "png")) std::abort();
  if (name && parent) {
    // Joining the parent and the name again gives a path with the same two pieces.
    const std::string joined = join_path(*parent, *name);
    if (file_name_of(joined) != name) std::abort();
  }
  return 0;
}
